#pragma once

#include "profile/TransferModel.h"
#include "profile/stores/SharingSeam.h"

#include <QString>

#include <memory>

// Publishing one local file to the sharing center, the same steps for a configuration, a
// macro and a picture: check the file, upload it, then publish the item pointing at it.
// GUI thread only; the answers arrive there. The request objects come from the sharing seam
// at the first publish; without a seam a publish fails as a failed upload does.
class SharedItemPublisher
{
public:
    SharedItemPublisher();
    ~SharedItemPublisher();
    SharedItemPublisher(const SharedItemPublisher &) = delete;
    SharedItemPublisher &operator=(const SharedItemPublisher &) = delete;

    // shareType: 1 configuration, 2 macro, 3 picture.
    void publish(const TransferModel &item, const QString &localPath, int shareType);
    void setTransferTimeout(int msec);

private:
    void onUploaded(const TransferModel &item, int shareType, bool ok, const QString &message,
                    const QString &filePath, const QString &localPath);

    SeamRequest<SharedFileUpload> m_uploadFile{&SharingSeam::createUpload, "upload"};
    SeamRequest<SharedItemPublish> m_setSharedConfig{&SharingSeam::createPublish, "publish"};
};
