#pragma once

#include "profile/TransferModel.h"
#include "profile/stores/SharingSeam.h"

#include <QObject>
#include <QString>

#include <memory>

class SharedItemPublisher;

// The OLED pictures of the stored configurations ("drawImage.BMP" in each configuration's
// picture folder) and their exchange with the sharing center. GUI thread only.
class MouseOLEDControl : public QObject
{
    Q_OBJECT

public:
    static MouseOLEDControl *instance();
    ~MouseOLEDControl() override;

    // Sharing-center dialogs; each returns whether a dialog was shown.
    bool shareOLED(TransferModel item);
    bool showSharedOLEDPreview(TransferModel item);
    void uploadSharedOLED(TransferModel item);
    // Blocks the caller (running events) until the picture is stored or has failed, at most
    // a little longer than a request's deadline; true when it was stored.
    bool downloadSharedOLED(TransferModel item);
    void saveSharedOLEDAs(TransferModel item, const QString &folder);
    bool deletePictureFolder(int id);

    // Test-only: time after which a silent or trickling service counts as a failed request.
    void setRequestTimeoutForTesting(int msec);
    // Test-only: the item handed to the last dialog request.
    TransferModel lastDialogItem() const { return m_lastDialogItem; }

signals:
    void sig_oledFileChange();

private:
    MouseOLEDControl();

    void onSavedAsDownloaded(bool ok, const QString &message, const TransferModel &item,
                             const QByteArray &data, const QString &folder);

    std::unique_ptr<SharedItemPublisher> m_publisher;
    SeamRequest<SharedFileDownload> m_downloadFile{&SharingSeam::createDownload, "picture download"};
    QString m_saveFolder;
    SeamRequest<SharedPictureLoader> m_webImage{&SharingSeam::createPictureLoader, "picture loader"};
    bool m_waitingForPicture = false;
    // Longest wait for the picture loader's answer: a little past the request's deadline.
    int m_pictureWaitMsec;
    TransferModel m_lastDialogItem;
};

// Absolute path of the first file in the picture folder of that configuration; empty when
// there is none.
QString getFirstFileOfFolder(int id);
