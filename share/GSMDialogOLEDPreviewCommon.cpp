/*
 * Fills an OLED preview from the held item and handles its three buttons. updateUI shows the
 * item's data and its held picture, scaled to the label with its proportions kept. With no picture
 * held, a web image loader fetches the file address into the label instead. Download and save both
 * hand the item to the picture store and then close the dialog.
 */
#include "share/GSMDialogOLEDPreviewCommon.h"

#include "cloud/KWebImage.h"
#include "profile/DebugLog.h"
#include "profile/stores/MouseOLEDControl.h"
#include "share/FolderChooser.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

GSMDialogOLEDPreviewCommon::GSMDialogOLEDPreviewCommon(QWidget *parent)
    : GSMDialogBase(parent)
{
}

void GSMDialogOLEDPreviewCommon::updateUI()
{
    if (!m_form.mImage)
        return;
    m_form.mDriver->setText(m_model.deviceName);
    m_form.mUserName->setText(m_model.nickname);
    m_form.mDate->setText(m_model.createdTime);
    m_form.mDownloadCount->setText(QString::number(m_model.downloadCount));
    m_form.mDetail->setText(m_model.description);
    if (!m_model.picture.isNull()) {
        m_form.mImage->setPixmap(
            m_model.picture.scaled(m_form.mImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    // One loader is made per dialog and reused when updateUI runs again.
    if (!m_webImage)
        m_webImage = new KWebImage(this);
    m_webImage->loadImageToLabel(m_model.fileUrl, m_form.mImage);
    debugLog(QStringLiteral("图片为空"));
}

void GSMDialogOLEDPreviewCommon::on_mCloseBtn_clicked()
{
    closeDialog();
}

void GSMDialogOLEDPreviewCommon::on_mDownloadBtn_clicked()
{
    // The store waits for the picture in an event loop of its own; the dialog stays open and
    // may be closed meanwhile, and a second download or save must not start.
    QPointer<GSMDialogOLEDPreviewCommon> self = this;
    m_form.mDownloadBtn->setEnabled(false);
    m_form.mSaveBtn->setEnabled(false);
    MouseOLEDControl::instance()->downloadSharedOLED(m_model);
    // The guard tells whether the dialog was destroyed during the store's wait, so only a living
    // dialog is closed.
    if (self)
        closeDialog();
}

void GSMDialogOLEDPreviewCommon::on_mSaveBtn_clicked()
{
    const QString folder = chooseExistingFolder(this, tr("请选择文件路径..."), QStringLiteral("./"));
    if (folder.isEmpty()) {
        debugLog(QStringLiteral("为选取路径"));
        return;
    }
    debugLog(QStringLiteral("选取路径 ") + folder);
    MouseOLEDControl::instance()->saveSharedOLEDAs(m_model, folder);
    closeDialog();
}
