/*
 * Builds the restarter's top bar from its form, registering the library's pictures first, and
 * captions the login button with two entries of the language table joined by a slash. Each of its
 * three button slots only re-emits a matching signal.
 */
#include "restarter/TopWidget.h"

#include "restarter/ButtonText.h"
#include "restarter/LanguageTable.h"
#include "restarter/RestarterResources.h"
#include "ui_TopWidget.h"

namespace Restarter {

namespace {
// Entries of a text table row that hold the two halves of the login button's caption.
constexpr int kLoginEntry = 212;
constexpr int kRegisterEntry = 213;
} // namespace

TopWidget::TopWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TopWidget>())
{
    initRestarterResources();
    ui->setupUi(this);
    const QJsonArray &table = languageTable();
    // A table with fewer than 214 entries gives empty halves, so the caption is a lone slash.
    const QString caption = table.at(kLoginEntry).toString() + QLatin1Char('/')
                            + table.at(kRegisterEntry).toString();
    setButtonText(ui->LoginButton, caption, 1.0);
}

TopWidget::~TopWidget() = default;

void TopWidget::on_minimumButton_clicked()
{
    emit sig_MinimalButtonClicked();
}

void TopWidget::on_quitButton_clicked()
{
    emit sig_QuitButtonClicked();
}

void TopWidget::on_LoginButton_clicked()
{
    emit sig_LoginButtonClicked();
}

} // namespace Restarter
