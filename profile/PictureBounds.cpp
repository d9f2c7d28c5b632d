#include "profile/PictureBounds.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>

namespace {

QImage readBounded(QImageReader &reader)
{
    // Read from the header alone; nothing is decoded yet.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide
        || qint64(size.width()) * size.height() > MaxPicturePixels) {
        qWarning() << "readBoundedImage: picture refused, declared size" << size;
        return QImage();
    }
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

QImage readBoundedImage(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    return readBounded(reader);
}

QImage readBoundedImage(const QString &path)
{
    QImageReader reader(path);
    return readBounded(reader);
}
