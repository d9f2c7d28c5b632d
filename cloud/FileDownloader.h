#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QString>

// Plain GET of a file by URL (stored archives, update files).
// The data of a failed download is empty; error() and statusCode() say what went wrong,
// so an error page can never pass for a firmware file.
class FileDownloader : public QObject
{
    Q_OBJECT
public:
    explicit FileDownloader(QObject *parent = nullptr);

    void startDownload(QString url);
    QByteArray getDownloadedData() const;

    QNetworkReply::NetworkError error() const { return m_error; }
    int statusCode() const { return m_statusCode; }
    bool succeeded() const { return m_error == QNetworkReply::NoError && m_statusCode == 200; }

signals:
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply *pReply);

private:
    QNetworkAccessManager m_manager;
    QByteArray m_downloadedData;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    int m_statusCode = 0;
};
