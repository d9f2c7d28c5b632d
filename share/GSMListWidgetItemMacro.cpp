/*
 * Fills the shared-macro row's own parts: the name cut by elideLocal8Bit at 16, and the
 * description cut to the width of the description label.
 */
#include "share/GSMListWidgetItemMacro.h"

#include "share/ElideLocal8Bit.h"
#include "share/TextElide.h"

#include "ui_GSMListWidgetItemMacro.h"

GSMListWidgetItemMacro::GSMListWidgetItemMacro(QWidget *parent)
    : GSMListWidgetItemShared(parent)
    , ui(new Ui::GSMListWidgetItemMacro)
{
    ui->setupUi(this);
    bindForm({ui->mDetail, ui->mDriver, ui->mUserName, ui->mDate, ui->mDownloadCount});
}

GSMListWidgetItemMacro::~GSMListWidgetItemMacro() = default;

// The width is read when the row is filled, so the cut uses the label's width at that moment,
// measured with a 12-sized Source Han Sans CN font.
QString GSMListWidgetItemMacro::shownDescription() const
{
    // This column is cut by its width in pixels rather than by bytes.
    return elideToWidth(m_model.description, ui->mDetail->width(), QStringLiteral("..."), 12,
                        QStringLiteral("Source Han Sans CN"));
}

void GSMListWidgetItemMacro::updateOwnUI()
{
    ui->mConfigName->setText(elideLocal8Bit(m_model.configName, 16, QStringLiteral("...")));
}
