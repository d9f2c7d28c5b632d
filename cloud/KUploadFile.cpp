#include "cloud/KUploadFile.h"

#include "cloud/ServiceReply.h"
#include "platform/ServiceSettings.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

KUploadFile::KUploadFile() = default;

KUploadFile::~KUploadFile()
{
    disconnect(&manager(), nullptr, this, nullptr);
}

void KUploadFile::uploadFile(QString localPath, Callback callback)
{
    // One upload at a time: the file, its path and the callback belong to the upload in
    // flight until its reply, so a second call is refused and never called back.
    if (m_file) {
        qDebug() << "error : 已经有请求在执行" << localPath;
        return;
    }
    auto file = std::make_unique<QFile>(localPath);
    if (!file->open(QIODevice::ReadOnly)) {
        // Nothing is sent for a file that cannot be read; the caller hears of it the same
        // way as of a failed upload, from the event loop.
        qWarning() << "KUploadFile: cannot open" << localPath;
        QTimer::singleShot(0, this, [callback] { callback(false, QString(), QString(), QString(), QString()); });
        return;
    }
    m_callback = std::move(callback);
    m_file = std::move(file);
    m_localPath = localPath;

    const QString fileName = localPath.mid(localPath.lastIndexOf(QLatin1Char('/')) + 1);
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType); // owned by the reply below
    QHttpPart part;
    part.setRawHeader("Authorization", m_token.GetToken().toUtf8());
    part.setRawHeader("Content-Disposition",
                      QByteArray("form-data; name=\"file\"; filename=\"") + fileName.toUtf8() + '"');
    part.setBodyDevice(m_file.get());
    multiPart->append(part);

    const QNetworkRequest uploadRequest(QUrl(ServiceSettings::cloudBaseUrl() + QStringLiteral("/v1/file/upload")));
    QNetworkReply *reply = manager().post(uploadRequest, multiPart);
    multiPart->setParent(reply);
    applyLimits(reply);
}

void KUploadFile::requestFinished(QNetworkReply *reply, QByteArray body, int statusCode)
{
    if (m_file)
        m_file->close();
    m_file.reset();
    Callback callback = KHttp::takeCallback(m_callback);
    const QString localPath = m_localPath;
    if (!callback)
        return;
    QJsonObject obj;
    if (replyWithMsg(reply, body, obj)) {
        const QString msg = obj.value(QStringLiteral("msg")).toString();
        const QJsonObject data = obj.value(QStringLiteral("data")).toObject();
        // A reply without "data"."filePath" still succeeds, with an empty path: what to do
        // with an upload that has no address is the caller's decision.
        if (statusCode == 200 && ServiceReply::codeIsZero(obj)) {
            callback(true, msg, data.value(QStringLiteral("filePath")).toString(),
                     data.value(QStringLiteral("fileSize")).toString(), localPath);
        } else {
            callback(false, msg, QString(), QString(), QString());
        }
        return;
    }
    callback(false, QString(), QString(), QString(), QString());
}
