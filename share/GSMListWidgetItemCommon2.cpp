/*
 * Fills the shared-configuration row's own parts, the name cut by elideLocal8Bit at 16 and the
 * description at 28, each with "..." as the marker; the base fills the shared columns.
 */
#include "share/GSMListWidgetItemCommon2.h"

#include "share/ElideLocal8Bit.h"

#include "ui_GSMListWidgetItemCommon2.h"

GSMListWidgetItemCommon2::GSMListWidgetItemCommon2(QWidget *parent)
    : GSMListWidgetItemShared(parent)
    , ui(new Ui::GSMListWidgetItemCommon2)
{
    ui->setupUi(this);
    bindForm({ui->mDetail, ui->mDriver, ui->mUserName, ui->mDate, ui->mDownloadCount});
}

GSMListWidgetItemCommon2::~GSMListWidgetItemCommon2() = default;

QString GSMListWidgetItemCommon2::shownDescription() const
{
    return elideLocal8Bit(m_model.description, 28, QStringLiteral("..."));
}

void GSMListWidgetItemCommon2::updateOwnUI()
{
    ui->mConfigName->setText(elideLocal8Bit(m_model.configName, 16, QStringLiteral("...")));
}
