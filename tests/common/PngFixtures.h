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

// An icon file whose directory declares one picture of `declaredSide` x `declaredSide` pixels
// (1 to 255) and whose entry is the PNG `png`, whatever size that PNG really has.
inline QByteArray icoHolding(const QByteArray &png, quint8 declaredSide)
{
    QByteArray file;
    const auto le16 = [&file](quint16 v) { file += char(v & 0xFF); file += char(v >> 8); };
    const auto le32 = [&](quint32 v) { le16(quint16(v & 0xFFFF)); le16(quint16(v >> 16)); };
    le16(0); // reserved
    le16(1); // icon
    le16(1); // one entry
    file += char(declaredSide);
    file += char(declaredSide);
    file += char(0); // colours
    file += char(0); // reserved
    le16(1);         // planes
    le16(32);        // bits a pixel
    le32(quint32(png.size()));
    le32(6 + 16);    // the entry's picture follows the directory
    return file + png;
}
