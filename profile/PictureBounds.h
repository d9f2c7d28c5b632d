#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures from outside (a shared picture, a preview, the picture cache) are decoded only
// after the size they declare was read and found sane: a PNG of a few hundred kilobytes can
// declare 20000 x 20000 pixels and take gigabytes and seconds to decode.
//
// The bounds lie far above any OLED screen or preview picture and far below a memory risk
// (at most 64 MB of 32-bit pixels).
constexpr int MaxPictureSide = 8192;
constexpr qint64 MaxPicturePixels = qint64(4096) * 4096;
// The largest picture file taken from outside; such a picture compresses far below this.
constexpr qint64 MaxPictureBytes = 8 * 1024 * 1024;

// The decoded picture; null when the bytes or the file hold no picture, one in a format other
// than PNG, JPEG or BMP, or one whose size is beyond the bounds or cannot be told before
// decoding.
QImage readBoundedImage(const QByteArray &data);
QImage readBoundedImage(const QString &path);
