/*
 * Shows a shared item's details and downloads it. updateUI copies the held item into the labels
 * the subclass bound. The download button downloads at once when the item is for the connected
 * device, and otherwise asks GSMDialogWarningDriverType first.
 */
#include "share/GSMDialogSharedInfo.h"

#include "share/GSMDialogWarningDriverType.h"

#include <QLabel>
#include <QPointer>

GSMDialogSharedInfo::GSMDialogSharedInfo(QWidget *parent)
    : GSMDialogBase(parent)
{
}

void GSMDialogSharedInfo::updateUI()
{
    // The form starts zeroed and is set only by bindForm, so a fill before binding does nothing.
    if (!m_form.txtTitle)
        return;
    m_form.txtDescription->setText(m_model.description);
    m_form.txtTitle->setText(m_model.configName);
    m_form.txtUserName->setText(m_model.nickname);
    m_form.txtCreateDate->setText(m_model.createdTime);
    m_form.txtDownloadCout->setText(QString::number(m_model.downloadCount));
    m_form.txtDevice->setText(m_model.deviceName);
}

void GSMDialogSharedInfo::on_btnClose_clicked()
{
    closeDialog();
}

void GSMDialogSharedInfo::downloadAndClose()
{
    download();
    closeDialog();
}

void GSMDialogSharedInfo::on_btnDownload_clicked()
{
    if (isForConnectedDevice(m_model.deviceName)) {
        downloadAndClose();
        return;
    }
    // self turns null if this dialog is destroyed while the question runs; confirmed is read after
    // execAndRelease returns to tell whether OK's continuation ran.
    QPointer<GSMDialogSharedInfo> self = this;
    bool confirmed = false;
    auto *ask = new GSMDialogWarningDriverType(
        m_model,
        [self, &confirmed](TransferModel) {
            confirmed = true;
            if (self)
                self->downloadAndClose();
        },
        nullptr);
    // Hiding ends this dialog's own modal run once this slot has returned.
    hide();
    execAndRelease(ask);
    // Cancelled: this dialog is never shown again, so it goes as well.
    if (self && !confirmed)
        closeDialog();
}
