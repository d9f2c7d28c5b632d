#pragma once

#include "profile/TransferModel.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// What the configuration, macro and picture stores ask of the cloud service and of the
// sharing center, without depending on either: request objects (each serves one request at
// a time, as the cloud layer's do) and the sharing-center dialogs. The application installs
// the real seam at start-up (share/SharingCenterSeam.h, installSharingCenterSeams); without
// one every sharing call of a store fails at once, logged, the way a failed request does.

// Fetches the file of a shared item into memory. A call while a download is on its way is
// refused whole and never answered; the running one keeps its item and callback.
class SharedFileDownload
{
public:
    using Callback = std::function<void(bool ok, QString message, TransferModel item, QByteArray data, QString extra)>;
    virtual ~SharedFileDownload() = default;
    virtual void downloadFile(TransferModel item, Callback callback, QString extra) = 0;
    virtual void setTransferTimeout(int msec) = 0;
};

// Uploads one local file and learns where the service keeps it.
class SharedFileUpload
{
public:
    using Callback = std::function<void(bool ok, QString message, QString filePath, QString fileSize, QString localPath)>;
    virtual ~SharedFileUpload() = default;
    virtual void uploadFile(QString localPath, Callback callback) = 0;
    virtual void setTransferTimeout(int msec) = 0;
};

// Publishes an item to the sharing center.
class SharedItemPublish
{
public:
    using Callback = std::function<void(bool ok, QString message)>;
    virtual ~SharedItemPublish() = default;
    virtual void setSharedConfig(TransferModel item, Callback callback) = 0;
    virtual void setTransferTimeout(int msec) = 0;
};

// Counts one more download of a shared item.
class SharedDownloadCount
{
public:
    using Callback = std::function<void(bool ok, QString message, int shareId)>;
    virtual ~SharedDownloadCount() = default;
    virtual void addDownloadCount(int shareId, Callback callback) = 0;
    // True while a count is on its way; a count asked for meanwhile is dropped.
    virtual bool isBusy() const = 0;
};

// Fetches a picture through the disk cache of pictures from the service; a picture still in
// the cache is answered before the call returns.
class SharedPictureLoader
{
public:
    using Callback = std::function<void(bool ok, QString url, QString localPath)>;
    virtual ~SharedPictureLoader() = default;
    virtual void loadImage(const QString &url, Callback callback) = 0;
    virtual void setTransferTimeout(int msec) = 0;
};

// The sharing-center dialogs the stores open, each with one item, modal over the main window.
enum class SharingDialog {
    TraditionShare, // publish a configuration
    SmartShared,    // publish a smart configuration
    SmartInfo,
    TraditionInfo,
    MacroShared,    // publish a macro
    MacroInfo,
    OLEDShared,     // publish a picture of the falcon
    OLEDShared2,    // publish a picture of any other model
    OLEDPreview,    // a falcon picture
    OLEDPreview2,   // any other picture
};

const char *sharingDialogName(SharingDialog dialog);

class SharingSeam
{
public:
    virtual ~SharingSeam() = default;

    // New request objects, owned by the caller and used on the GUI thread.
    virtual std::unique_ptr<SharedFileDownload> createDownload() = 0;
    virtual std::unique_ptr<SharedFileUpload> createUpload() = 0;
    virtual std::unique_ptr<SharedItemPublish> createPublish() = 0;
    virtual std::unique_ptr<SharedDownloadCount> createDownloadCount() = 0;
    virtual std::unique_ptr<SharedPictureLoader> createPictureLoader() = 0;

    // Runs the dialog with the item, modally; true when a dialog was shown.
    virtual bool execDialog(SharingDialog dialog, const TransferModel &item) = 0;

    // Installs the process's seam (not owned; nullptr removes it) and returns the one before.
    static SharingSeam *install(SharingSeam *seam);
    static SharingSeam *installed();
    // The installed seam, or nullptr with `what` logged as refused.
    static SharingSeam *require(const QString &what);
    // Runs a dialog through the installed seam; false (and logged) when there is none.
    static bool openDialog(SharingDialog dialog, const TransferModel &item);
};

// A request object of the installed seam, made on first use and then kept, so that it serves
// one request at a time as the service's requests do; null while no seam is installed. A
// transfer time-out set before it is made is applied when it is.
template <class Request>
class SeamRequest
{
public:
    using Factory = std::unique_ptr<Request> (SharingSeam::*)();

    SeamRequest(Factory factory, const char *what) : m_factory(factory), m_what(what) {}

    Request *get()
    {
        if (!m_request) {
            if (SharingSeam *seam = SharingSeam::require(QLatin1String(m_what)))
                m_request = (seam->*m_factory)();
            if (m_request && m_timeout >= 0)
                applyTimeout(*m_request, m_timeout, 0);
        }
        return m_request.get();
    }
    // Without making one.
    Request *peek() const { return m_request.get(); }

    void setTransferTimeout(int msec)
    {
        m_timeout = msec;
        if (m_request)
            applyTimeout(*m_request, msec, 0);
    }

private:
    template <class R>
    static auto applyTimeout(R &request, int msec, int) -> decltype(request.setTransferTimeout(msec), void())
    {
        request.setTransferTimeout(msec);
    }
    template <class R>
    static void applyTimeout(R &, int, long)
    {
    }

    Factory m_factory;
    const char *m_what;
    std::unique_ptr<Request> m_request;
    int m_timeout = -1;
};
