/*
 * Declares the uploader: the open file is the request's body device, so it lives in m_file until
 * the reply arrives, and while it is set a second upload is refused.
 */
#pragma once

#include "cloud/KBaseAPI.h"
#include "profile/OperateToken.h"

#include <QFile>
#include <functional>
#include <memory>

// Uploads one local file as multipart/form-data and learns where the service keeps it.
class KUploadFile : public KHttp::KBaseHttpController
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok, QString message, QString filePath, QString fileSize, QString localPath)>;

    KUploadFile();
    ~KUploadFile() override;

    void uploadFile(QString localPath, Callback callback);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int statusCode) override;

private:
    Callback m_callback;
    OperateToken m_token;
    std::unique_ptr<QFile> m_file;
    QString m_localPath;
};
