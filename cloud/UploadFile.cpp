/*
 * Uploads one zipped folder at a time. The archive file stays open as the body of a multipart
 * POST, and m_reply marks the upload in flight. The finished handler reports only that reply and
 * releases the archive afterwards. Replies it no longer follows, such as an aborted one, are only
 * deleted.
 */
#include "cloud/UploadFile.h"

#include "cloud/archive/SafeArchive.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QUrl>

UploadFile::UploadFile(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &UploadFile::slots_onSigFinished);
}

UploadFile::~UploadFile() = default;

void UploadFile::uploadFolderAsZip(QString fileName, bool state)
{
    if (m_reply) {
        qDebug() << "UploadFile: an upload is in flight, refused" << fileName;
        return;
    }
    const QString archive = fileName + QStringLiteral(".zip");
    if (!SafeArchive::compressFolder(archive, fileName)) {
        qDebug() << "compressDir file failed";
        return;
    }
    m_pFile.reset();
    m_pFile = std::make_unique<QFile>(archive);
    if (!m_pFile->open(QIODevice::ReadOnly)) {
        qDebug() << "UploadFile: cannot open" << archive;
        m_pFile.reset();
        return;
    }

    QHttpPart part;
    // The token travels as a header of the form part, not of the request.
    part.setRawHeader("Authorization", m_token.GetToken().toUtf8());
    part.setRawHeader("Content-Disposition", state ? QByteArray("form-data; name=\"file\"; filename=\"MacroFiles.zip\"")
                                                   : QByteArray("form-data; name=\"file\"; filename=\"LocalFile.zip\""));
    part.setBodyDevice(m_pFile.get());
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->append(part);

    const QUrl url(m_baseUrl + getRequestPath(6));
    qDebug() << "UploadFile::uploadFolderAsZip" << url.toString();
    m_reply = m_pManager->post(QNetworkRequest(url), multiPart);
    // Parented to the reply, the multipart body is deleted with it, while the file it reads from
    // stays owned by m_pFile.
    multiPart->setParent(m_reply); // the body lives exactly as long as its reply
    // The deadline covers the whole upload, while the size limit applies only to what comes back.
    applyLimits(m_reply);
}

void UploadFile::abortUpload()
{
    if (!m_reply)
        return;
    qDebug() << "UploadFile: upload given up" << m_reply->url();
    // Forgotten first: its end, which the abort brings at once, is no longer reported.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->abort();
    releaseArchive();
}

void UploadFile::releaseArchive()
{
    if (m_pFile)
        m_pFile->close();
    m_pFile.reset();
}

void UploadFile::slots_onSigFinished(QNetworkReply *reply)
{
    // An abandoned or unknown reply is deleted without a result, so an aborted upload never
    // reports.
    if (reply != m_reply) {
        reply->deleteLater();
        return;
    }
    m_reply = nullptr;
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    releaseArchive();
    emit sigUploadFileRet(r.code, r.msg, r.dataText("filePath"));
}
