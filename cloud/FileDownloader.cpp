#include "cloud/FileDownloader.h"

#include "platform/ServiceUrl.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

FileDownloader::FileDownloader(QObject *parent)
    : QObject(parent)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
}

void FileDownloader::startDownload(QString url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!ServiceUrl::isWebUrl(parsed)) {
        // Download addresses come from the service: only http and https are fetched.
        qWarning() << "FileDownloader: refused a non-http(s) URL" << url;
        QTimer::singleShot(0, this, [this] {
            m_downloadedData.clear();
            m_error = QNetworkReply::ProtocolUnknownError;
            m_statusCode = 0;
            emit downloaded();
        });
        return;
    }
    m_manager.get(QNetworkRequest(parsed));
}

void FileDownloader::fileDownloaded(QNetworkReply *pReply)
{
    m_downloadedData.clear();
    m_error = pReply->error();
    m_statusCode = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Anything but a clean 200 leaves the data empty.
    if (m_error == QNetworkReply::NoError && m_statusCode == 200)
        m_downloadedData = pReply->readAll();
    pReply->deleteLater();
    emit downloaded();
}

QByteArray FileDownloader::getDownloadedData() const
{
    return m_downloadedData;
}
