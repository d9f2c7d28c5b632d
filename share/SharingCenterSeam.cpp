/*
 * Connects the stores' sharing seam to the cloud layer and to the sharing-center dialogs. Each
 * create method returns a new adapter that holds one cloud request object and passes every call
 * straight to it. The caller owns that adapter through the unique_ptr. execDialog builds the
 * dialog that matches the requested kind, parents it to the main window and hands it on.
 * installSharingCenterSeams installs one static seam and the toast notifier, and getMainWindow
 * supplies the parent for the dialogs.
 */
#include "share/SharingCenterSeam.h"

#include "cloud/KAddSharedDownloadCount.h"
#include "cloud/KDownloadFile.h"
#include "cloud/KSetSharedConfig.h"
#include "cloud/KUploadFile.h"
#include "cloud/KWebImage.h"
#include "profile/DebugLog.h"
#include "profile/NoticeSink.h"
#include "share/GSMDialogMacroInfo.h"
#include "share/GSMDialogMacroShared.h"
#include "share/GSMDialogOLEDPreview.h"
#include "share/GSMDialogOLEDPreview2.h"
#include "share/GSMDialogOLEDShared.h"
#include "share/GSMDialogOLEDShared2.h"
#include "share/GSMDialogTraditionInfo.h"
#include "share/GSMDialogTraditionShare.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QApplication>
#include <QMainWindow>

namespace {

// One request object of the cloud layer behind one of the seam's request interfaces.
template <class Interface, class Request>
class CloudRequest : public Interface
{
public:
    // The timeout is passed on unchanged; its meaning is the cloud request's own.
    void setTransferTimeout(int msec) override { m_request.setTransferTimeout(msec); }

protected:
    // The request is held by value, so it lives exactly as long as the adapter the caller owns.
    Request m_request;
};

class CloudDownload : public CloudRequest<SharedFileDownload, KDownloadFile>
{
public:
    void downloadFile(TransferModel item, Callback callback, QString extra) override
    {
        // Every argument is moved into the request, and the callback is handed to the cloud layer
        // with it.
        m_request.downloadFile(std::move(item), std::move(callback), std::move(extra));
    }
};

class CloudUpload : public CloudRequest<SharedFileUpload, KUploadFile>
{
public:
    void uploadFile(QString localPath, Callback callback) override
    {
        m_request.uploadFile(std::move(localPath), std::move(callback));
    }
};

class CloudPublish : public CloudRequest<SharedItemPublish, KSetSharedConfig>
{
public:
    void setSharedConfig(TransferModel item, Callback callback) override
    {
        m_request.setSharedConfig(std::move(item), std::move(callback));
    }
};

// This class overrides isBusy and not setTransferTimeout, so it holds its request directly instead
// of using CloudRequest.
class CloudDownloadCount : public SharedDownloadCount
{
public:
    void addDownloadCount(int shareId, Callback callback) override
    {
        m_request.addDownloadCount(shareId, std::move(callback));
    }
    // Reports the cloud request's own busy state.
    bool isBusy() const override { return m_request.isBusy(); }

private:
    KAddSharedDownloadCount m_request;
};

class CloudPictureLoader : public SharedPictureLoader
{
public:
    void loadImage(const QString &url, Callback callback) override { m_loader.loadImage(url, std::move(callback)); }
    void setTransferTimeout(int msec) override { m_loader.setTransferTimeout(msec); }

private:
    KWebImage m_loader;
};

} // namespace

// Each call builds a new, independent request, so two callers never share a transfer.
std::unique_ptr<SharedFileDownload> SharingCenterSeam::createDownload()
{
    return std::make_unique<CloudDownload>();
}

std::unique_ptr<SharedFileUpload> SharingCenterSeam::createUpload()
{
    return std::make_unique<CloudUpload>();
}

std::unique_ptr<SharedItemPublish> SharingCenterSeam::createPublish()
{
    return std::make_unique<CloudPublish>();
}

std::unique_ptr<SharedDownloadCount> SharingCenterSeam::createDownloadCount()
{
    return std::make_unique<CloudDownloadCount>();
}

std::unique_ptr<SharedPictureLoader> SharingCenterSeam::createPictureLoader()
{
    return std::make_unique<CloudPictureLoader>();
}

bool SharingCenterSeam::execDialog(SharingDialog dialog, const TransferModel &item)
{
    // This can be null when there is no main window, and each dialog is then created without a
    // parent, as a top-level window.
    QWidget *parent = getMainWindow();
    // It stays null only when the dialog value matches none of the cases below.
    GSMDialogBase *shown = nullptr;
    switch (dialog) {
    case SharingDialog::TraditionShare: shown = new GSMDialogTraditionShare(item, parent); break;
    case SharingDialog::TraditionInfo: shown = new GSMDialogTraditionInfo(item, parent); break;
    case SharingDialog::MacroShared: shown = new GSMDialogMacroShared(item, parent); break;
    case SharingDialog::MacroInfo: shown = new GSMDialogMacroInfo(item, parent); break;
    case SharingDialog::OLEDShared: shown = new GSMDialogOLEDShared(item, parent); break;
    case SharingDialog::OLEDShared2: shown = new GSMDialogOLEDShared2(item, parent); break;
    case SharingDialog::OLEDPreview: shown = new GSMDialogOLEDPreview(item, parent); break;
    case SharingDialog::OLEDPreview2: shown = new GSMDialogOLEDPreview2(item, parent); break;
    // Both smart kinds log the configuration name and return false without building anything.
    case SharingDialog::SmartShared:
    case SharingDialog::SmartInfo:
        // Per-program configurations are never offered: their panel stays hidden.
        debugLog(QLatin1String(sharingDialogName(dialog)) + QStringLiteral(": not offered ") + item.configName);
        return false;
    }
    // Reached only for a dialog value outside the listed cases, which the switch leaves unhandled.
    if (!shown)
        return false;
    // True only says that a dialog was built and handed on, not which button closed it.
    execAndRelease(shown);
    return true;
}

void installSharingCenterSeams()
{
    // As a function-local static, the seam is built on the first call and kept until exit, so the
    // pointer given to install stays valid; a second call installs the same seam again.
    static SharingCenterSeam seam;
    SharingSeam::install(&seam);
    NoticeSink::install(&GSMWidgetTipsCtl::instance());
}

QWidget *getMainWindow()
{
    // The first QMainWindow in Qt's top-level list is chosen, so when there are several main
    // windows that list's order decides.
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (qobject_cast<QMainWindow *>(widget))
            return widget;
    }
    return nullptr;
}
