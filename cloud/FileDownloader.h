#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QString>

#include <memory>

// Plain GET of a file by URL (stored archives, update files).
// The data of a failed download is empty; error() and statusCode() say what went wrong,
// so an error page can never pass for a firmware file.
//
// Every download is bounded: a reply larger than maximumSize() or not complete within
// transferTimeout() of its start is aborted and reported as a failed download
// (OperationCanceledError). One download at a time: starting one ends the one before
// without a report.
class FileDownloader : public QObject
{
    Q_OBJECT
public:
    // Held in memory: firmware images are a few hundred KiB at most.
    static constexpr qint64 DefaultMaximumSize = 4 * 1024 * 1024;

    explicit FileDownloader(QObject *parent = nullptr);
    ~FileDownloader() override;

    void startDownload(QString url);
    QByteArray getDownloadedData() const;

    // With a target file, downloads are written into it as they arrive instead of being held
    // in memory (the data then stays empty), and it is replaced only by a complete, successful
    // download: a failed one leaves the file as it was. Empty (the default): memory.
    void setTargetFile(const QString &path) { m_targetPath = path; }
    void setMaximumSize(qint64 bytes) { m_maximumSize = bytes; }
    qint64 maximumSize() const { return m_maximumSize; }
    void setTransferTimeout(int msec) { m_transferTimeout = msec; }
    int transferTimeout() const { return m_transferTimeout; }
    // Ends the download in flight, if any, with no report: its caller stopped waiting.
    void cancel();

    QNetworkReply::NetworkError error() const { return m_error; }
    int statusCode() const { return m_statusCode; }
    bool succeeded() const { return m_error == QNetworkReply::NoError && m_statusCode == 200; }

signals:
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply *pReply);

private:
    void writeArrived();
    void dropTarget();
    void report(QNetworkReply::NetworkError error, int statusCode);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QString m_targetPath;
    std::unique_ptr<QSaveFile> m_target; // the target being written by the download in flight
    bool m_targetFailed = false;
    QByteArray m_downloadedData;
    qint64 m_maximumSize = DefaultMaximumSize;
    int m_transferTimeout;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    int m_statusCode = 0;
};
