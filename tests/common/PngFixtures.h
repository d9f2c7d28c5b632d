#pragma once

#include <QByteArray>
#include <QtEndian>

// PNG files written byte by byte, for pictures no painter would make: one that declares a
// huge size in a few kilobytes (it compresses rows of zeros), or one padded far beyond its
// pixels. Black and white, one bit a pixel.

namespace png_fixture {

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

} // namespace png_fixture

// A valid picture of width x height pixels, all black; `padding` bytes of an ancillary chunk
// that readers skip make the file larger without changing the picture.
inline QByteArray monoPng(quint32 width, quint32 height, int padding = 0)
{
    using namespace png_fixture;
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x01\x00\x00\x00\x00", 5);
    const QByteArray rows(int((1 + (width + 7) / 8) * height), '\0'); // filter byte + bits per row
    const QByteArray zlib = qCompress(rows).mid(4); // without Qt's length prefix
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    file += chunk("IHDR", header);
    if (padding > 0)
        file += chunk("prVt", QByteArray(padding, 'p'));
    file += chunk("IDAT", zlib);
    file += chunk("IEND", QByteArray());
    return file;
}
