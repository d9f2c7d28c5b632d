/*
 * Shows one of the user's own configurations and renames it in place. The edit button enables the
 * name field and sets m_renaming. When editing finishes, the new name is checked and is either
 * refused through refuseName or stored, renamed in the store and reported as sig_clickBtn3. The
 * share and delete buttons report sig_clickBtn1 and sig_clickBtn2.
 */
#include "share/GSMListWidgetItemWithText.h"

#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"
#include "share/GSMWidgetTipsCtl.h"

#include "ui_GSMListWidgetItemWithText.h"

namespace {

const QString DefaultConfigName = QStringLiteral("默认配置");
constexpr int MaxNameLength = 8;
constexpr int TipMsec = 2000;


} // namespace

GSMListWidgetItemWithText::GSMListWidgetItemWithText(QWidget *parent)
    : GSMListWidgetItem(parent)
    , ui(new Ui::GSMListWidgetItemWithText)
{
    ui->setupUi(this);
    connect(ui->mTitle, &QLineEdit::editingFinished, this, &GSMListWidgetItemWithText::on_titleTextEditFinish);
    connect(ui->mTitle, &QLineEdit::textEdited, this, &GSMListWidgetItemWithText::on_titleTextEdited);
    connect(ui->mTitle, &QLineEdit::returnPressed, this, &GSMListWidgetItemWithText::on_returnPress);
}

GSMListWidgetItemWithText::~GSMListWidgetItemWithText()
{
    // The field loses its focus while the row is torn down, which would finish an edit on a
    // half-destroyed row.
    disconnect(ui->mTitle, nullptr, this, nullptr);
}

void GSMListWidgetItemWithText::updateUI()
{
    ui->mTitle->setText(m_model.configName);
    // Compared with the shown text, so only a configuration named exactly DefaultConfigName loses
    // its buttons.
    const bool isDefault = ui->mTitle->text() == DefaultConfigName;
    ui->mEditBtn->setHidden(isDefault);
    ui->mDeleteBtn->setHidden(isDefault);
    ui->mSharedBtn->setHidden(isDefault);
}

void GSMListWidgetItemWithText::on_mSharedBtn_clicked()
{
    emit sig_clickBtn1(m_model);
}

void GSMListWidgetItemWithText::on_mDeleteBtn_clicked()
{
    emit sig_clickBtn2(m_model);
}

void GSMListWidgetItemWithText::on_mEditBtn_clicked()
{
    m_renaming = true;
    ui->mTitle->setEnabled(true);
    ui->mTitle->setFocus();
    ui->mTitle->selectAll();
}

void GSMListWidgetItemWithText::refuseName(const QString &tip)
{
    ui->mTitle->setText(m_model.configName);
    GSMWidgetTipsCtl::instance().showTips(tip, GSMDialogTipsFail, TipMsec);
    // The field goes back to read-only after a refused name, just as after an accepted one.
    ui->mTitle->setEnabled(false);
}

void GSMListWidgetItemWithText::on_titleTextEditFinish()
{
    // editingFinished also fires on focus loss and outside a rename; only the first finish after
    // the edit button is handled.
    if (!m_renaming)
        return;
    m_renaming = false;
    const QString text = ui->mTitle->text();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        refuseName(tr("名称不能为空"));
        return;
    }
    // Length counts the trimmed text: "  abcdefgh  " has 8 and passes, while "abcdefghi" has 9 and
    // is refused.
    if (trimmed.length() > MaxNameLength) {
        refuseName(tr("名称过长"));
        return;
    }
    // Compared untrimmed, so adding only blanks around the held name counts as a change and goes
    // on to the duplicate check.
    if (text == m_model.configName) {
        ui->mTitle->setEnabled(false);
        return;
    }
    MouseConfigControl *store = MouseConfigControl::instance();
    if (isConfigNameExists(text, store->getMouseType(), QStringLiteral("AFile/ConfigJsonFile"))) {
        refuseName(tr("配置名称重复"));
        return;
    }
    // Stored as typed, blanks around it included.
    m_model.configName = text;
    ui->mTitle->setEnabled(false);
    store->renameConfig(m_model.localId, text);
    emit sig_clickBtn3(m_model);
}

void GSMListWidgetItemWithText::on_titleTextEdited(const QString &text)
{
    Q_UNUSED(text)
}

void GSMListWidgetItemWithText::on_returnPress()
{
}
