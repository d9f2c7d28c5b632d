#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
namespace KHttp {
class KDownloaderSmall;
}

// Loads a picture of the cloud service through a disk cache that keeps it for three days.
class KWebImage : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok, QString url, QString path)>;

    explicit KWebImage(QObject *parent = nullptr);
    ~KWebImage() override;

    void loadImage(const QString &url, Callback callback);
    void loadImageToLabel(const QString &url, QLabel *label);

    // Time a picture's download may take in all (30 s unless set); past it the load fails.
    void setTransferTimeout(int msec);

    QString cacheFolder() const { return m_cacheFolder; }
    static int freshDays() { return 3; }

private:
    bool isBusy() const;
    bool isFresh(const QString &path) const;
    void downloaded(bool ok, const QString &message, const QString &name, const QByteArray &data);

    QPointer<QLabel> m_label;
    QString m_cacheFolder;
    QString m_url;
    Callback m_callback;
    KHttp::KDownloaderSmall *m_downloader = nullptr; // Qt child
    int m_transferTimeout;
};
