#include "profile/PictureBounds.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>

namespace {

// The formats pictures come in: the OLED editor's "drawImage.BMP" and the pictures of the
// sharing center and the cloud. Each states in its header the size it decodes to. Others
// may not: an icon's directory can say 16 x 16 and hold a PNG of 20000 x 20000.
bool isAcceptedFormat(const QByteArray &format)
{
    return format == "png" || format == "jpeg" || format == "jpg" || format == "bmp";
}

QImage readBounded(QImageReader &reader)
{
    // Told by the bytes, not by the name: a ".BMP" file may hold anything.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (!isAcceptedFormat(format)) {
        qWarning() << "readBoundedImage: picture refused, format" << format;
        return QImage();
    }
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
