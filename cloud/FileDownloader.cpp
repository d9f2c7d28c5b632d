#include "cloud/FileDownloader.h"

#include "cloud/ReplyLimits.h"
#include "platform/ServiceUrl.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

FileDownloader::FileDownloader(QObject *parent)
    : QObject(parent)
    , m_transferTimeout(ReplyLimits::DefaultDeadlineMsec)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
}

FileDownloader::~FileDownloader()
{
    m_manager.disconnect(this);
    cancel();
}

void FileDownloader::startDownload(QString url)
{
    cancel();
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!ServiceUrl::isWebUrl(parsed)) {
        // Download addresses come from the service: only http and https are fetched.
        qWarning() << "FileDownloader: refused a non-http(s) URL" << url;
        QTimer::singleShot(0, this, [this] { report(QNetworkReply::ProtocolUnknownError, 0); });
        return;
    }
    m_reply = m_manager.get(QNetworkRequest(parsed));
    ReplyLimits::apply(m_reply, m_transferTimeout, m_maximumSize);
    if (!m_targetPath.isEmpty())
        connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::writeArrived);
}

void FileDownloader::cancel()
{
    dropTarget();
    if (!m_reply)
        return;
    // Forgotten first: its end, which the abort brings at once, is not reported.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->abort();
}

// Only the body of a 200 reply is written; an error page never reaches the file.
void FileDownloader::writeArrived()
{
    QNetworkReply *reply = m_reply;
    if (!reply || m_targetFailed || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    if (!m_target) {
        // A link at the target is replaced, never written through.
        if (QFileInfo(m_targetPath).isSymLink())
            QFile::remove(m_targetPath);
        m_target = std::make_unique<QSaveFile>(m_targetPath);
        if (!m_target->open(QIODevice::WriteOnly)) {
            qWarning() << "FileDownloader: cannot write" << m_targetPath << m_target->errorString();
            m_targetFailed = true;
            return;
        }
    }
    const QByteArray chunk = reply->readAll();
    if (m_target->write(chunk) != chunk.size()) {
        qWarning() << "FileDownloader: cannot write" << m_targetPath << m_target->errorString();
        m_targetFailed = true;
    } else if (m_target->pos() > m_maximumSize && reply->isRunning()) {
        // What is read here no longer waits in the reply, where the bound would see it.
        qWarning() << "FileDownloader: reply larger than" << m_maximumSize << "bytes, aborted" << reply->url();
        reply->abort();
    }
}

void FileDownloader::fileDownloaded(QNetworkReply *pReply)
{
    pReply->deleteLater();
    if (pReply != m_reply)
        return;
    QNetworkReply::NetworkError error = pReply->error();
    const int statusCode = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (error == QNetworkReply::NoError && statusCode == 200) {
        if (m_targetPath.isEmpty()) {
            m_downloadedData = pReply->readAll();
        } else {
            writeArrived();
            // commit() does not see a failed flush of what is still buffered: flush first.
            const bool kept = m_target && !m_targetFailed && m_target->flush() && m_target->commit();
            if (!kept) {
                qWarning() << "FileDownloader: download not kept in" << m_targetPath;
                error = QNetworkReply::UnknownContentError;
            }
        }
    }
    m_reply = nullptr;
    report(error, statusCode);
}

void FileDownloader::report(QNetworkReply::NetworkError error, int statusCode)
{
    // Anything but a clean 200 leaves the data empty and the target file as it was.
    dropTarget();
    m_error = error;
    m_statusCode = statusCode;
    if (error != QNetworkReply::NoError || statusCode != 200 || !m_targetPath.isEmpty())
        m_downloadedData.clear();
    emit downloaded();
}

void FileDownloader::dropTarget()
{
    // Harmless after a commit: only an unfinished file is thrown away.
    if (m_target)
        m_target->cancelWriting();
    m_target.reset();
    m_targetFailed = false;
}

QByteArray FileDownloader::getDownloadedData() const
{
    return m_downloadedData;
}
