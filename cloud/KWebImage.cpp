/*
 * Serves a picture address from a file cache in the temp folder, downloading through a lazily made
 * KDownloaderSmall when the cached copy is missing or stale; a download is decoded, re-encoded in
 * the format named by its file suffix and written in place of the old file, and the callback gets
 * the absolute path.
 */
#include "cloud/KWebImage.h"

#include "cloud/KDownloaderSmall.h"
#include "platform/ServiceUrl.h"
#include "profile/FileHelpers.h"
#include "profile/PictureBounds.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStandardPaths>
#include <QTimer>

KWebImage::KWebImage(QObject *parent)
    : QObject(parent)
    , m_cacheFolder(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QLatin1Char('/')
                    + QCoreApplication::applicationName() + QStringLiteral("/WebImageCache"))
    , m_transferTimeout(KHttp::KBaseAPI::defaultTransferTimeout)
{
}

void KWebImage::setTransferTimeout(int msec)
{
    // A downloader not yet made takes this value when loadImage creates it.
    m_transferTimeout = msec;
    if (m_downloader)
        m_downloader->setTransferTimeout(msec);
}

KWebImage::~KWebImage()
{
    qDebug() << "~KWebImage";
}

bool KWebImage::isBusy() const
{
    // Busy only while a download runs; cache hits and refused addresses never hold the object.
    return m_downloader && m_downloader->isBusy();
}

// Measured from the last modification: cache files are only ever written whole through a
// rename, so that is the moment the file was created.
bool KWebImage::isFresh(const QString &path) const
{
    const QFileInfo info(path);
    // E.g. with freshDays() of 3, a file written on a Monday at 10:00 stays fresh until Thursday
    // at 10:00.
    return info.exists() && QDateTime::currentDateTime() < info.lastModified().addDays(freshDays());
}

void KWebImage::loadImage(const QString &url, Callback callback)
{
    // A refused call is never called back, and the request in flight keeps its url and callback.
    if (isBusy()) {
        qDebug() << "error : 已经有请求在执行" << url;
        return;
    }
    m_url = url;
    m_callback = std::move(callback);

    // The name comes from the service: it must stay a plain name inside the cache folder.
    const QString name = ServiceUrl::safeFileNameFromUrl(url);
    if (name.isEmpty() || !ServiceUrl::isWebUrl(url)) {
        qWarning() << "KWebImage: refused picture address" << url;
        Callback failed = KHttp::takeCallback(m_callback);
        // The callback is taken out first and called from the event loop, after loadImage has
        // returned.
        QTimer::singleShot(0, this, [failed, url] { failed(false, url, QString()); });
        return;
    }

    const QString path = m_cacheFolder + QLatin1Char('/') + name;
    if (isFresh(path)) {
        Callback done = KHttp::takeCallback(m_callback);
        // A cache hit answers at once, before loadImage returns, unlike the refused case.
        done(true, url, QFileInfo(path).absoluteFilePath());
        return;
    }
    if (!m_downloader) {
        m_downloader = new KHttp::KDownloaderSmall(this);
        m_downloader->setMaximumReplySize(MaxPictureBytes);
        m_downloader->setTransferTimeout(m_transferTimeout);
    }
    m_downloader->download(url, name, [this](bool ok, QString message, QString n, QByteArray data) {
        downloaded(ok, message, n, data);
    });
}

void KWebImage::downloaded(bool ok, const QString &message, const QString &name, const QByteArray &data)
{
    Callback callback = KHttp::takeCallback(m_callback);
    const QString url = m_url;
    if (!callback)
        return;
    if (!ok) {
        qDebug() << "error: download code:" << message;
        callback(false, url, QString());
        return;
    }
    // Bytes past MaxPictureBytes are not decoded; a null image makes the steps below fail.
    const QImage image = data.size() <= MaxPictureBytes ? readBoundedImage(data) : QImage();
    const QString path = m_cacheFolder + QLatin1Char('/') + name;
    // E.g. a name ending in .png is saved as png; a name without a suffix gives an empty format,
    // so nothing is stored and the load fails.
    const QByteArray format = QFileInfo(name).suffix().toLatin1();
    QByteArray encoded;
    // The steps below run in order and stop at the first failure: encode into this buffer, make
    // the folder, then replace the file.
    QBuffer buffer(&encoded);
    // The cached file is replaced only once the new one is complete.
    const bool stored = !image.isNull() && !format.isEmpty() && buffer.open(QIODevice::WriteOnly)
                        && image.save(&buffer, format.constData()) && QDir().mkpath(m_cacheFolder)
                        && replaceFileAtomically(path, encoded);
    if (!stored) {
        qDebug() << "error: download code: cannot store picture" << name;
        callback(false, url, QString());
        return;
    }
    callback(true, url, QFileInfo(path).absoluteFilePath());
}

void KWebImage::loadImageToLabel(const QString &url, QLabel *label)
{
    if (isBusy()) {
        qDebug() << "error : 已经有请求在执行" << url;
        return;
    }
    m_label = label;
    // Guarded so a label destroyed during the download is skipped instead of used.
    QPointer<QLabel> target = label;
    loadImage(url, [target](bool ok, QString, QString path) {
        if (!ok || !target)
            return;
        // Reads the cached file back rather than the downloaded bytes, since a cache hit has only
        // the path.
        const QPixmap picture = QPixmap::fromImage(readBoundedImage(path));
        if (picture.isNull())
            return;
        // Scaled to the label's size when the picture arrives, keeping its aspect ratio.
        target->setPixmap(picture.scaled(target->width(), target->height(), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
    });
}
