#pragma once

#include "common/FileTestSupport.h"
#include "platform/hid/virtual/VirtualTovikBootLoader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// A firmware image of `size` bytes carrying `version` where our virtual images keep it (as far
// as the image reaches).
inline QByteArray firmwareImage(int size, std::uint32_t version = 0x35)
{
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 7 + 3) & 0xFF);
    for (int i = 0; i < 4 && VirtualTovikBootLoader::VersionOffset + i < size; ++i)
        image[VirtualTovikBootLoader::VersionOffset + i] = char((version >> (8 * i)) & 0xFF);
    return image;
}

// `bytes` written to `path`; the path, or empty when it could not be written.
inline QString writtenFile(const QString &path, const QByteArray &bytes)
{
    return writeRaw(path, bytes) ? path : QString();
}
