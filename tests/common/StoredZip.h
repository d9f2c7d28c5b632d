#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>

// A zip archive written byte by byte: stored entries, names kept exactly as given, a NUL or
// any other byte included, and flagged as UTF-8 when `utf8` is set (Python's zipfile leaves
// the flag off for plain ASCII names). Archive libraries cut such names short when they write
// them, but an archive from elsewhere can hold them.
inline QByteArray storedZip(const QList<QPair<QByteArray, QByteArray>> &entries, bool utf8 = true)
{
    const quint16 flags = utf8 ? 0x0800 : 0;
    const auto crc32 = [](const QByteArray &data) {
        quint32 crc = 0xffffffffu;
        for (const char byte : data) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto u16 = [](QByteArray &out, quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const auto u32 = [](QByteArray &out, quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    QByteArray zip;
    QByteArray directory;
    for (const auto &entry : entries) {
        const QByteArray &name = entry.first;
        const QByteArray &data = entry.second;
        const quint32 offset = quint32(zip.size());
        // Local header: version 2.0, stored, a fixed 1980 date.
        u32(zip, 0x04034b50);
        u16(zip, 20);
        u16(zip, flags);
        u16(zip, 0);
        u16(zip, 0);
        u16(zip, 0x21);
        u32(zip, crc32(data));
        u32(zip, quint32(data.size()));
        u32(zip, quint32(data.size()));
        u16(zip, quint16(name.size()));
        u16(zip, 0);
        zip += name + data;

        u32(directory, 0x02014b50);
        u16(directory, 20);
        u16(directory, 20);
        u16(directory, flags);
        u16(directory, 0);
        u16(directory, 0);
        u16(directory, 0x21);
        u32(directory, crc32(data));
        u32(directory, quint32(data.size()));
        u32(directory, quint32(data.size()));
        u16(directory, quint16(name.size()));
        u16(directory, 0); // extra
        u16(directory, 0); // comment
        u16(directory, 0); // disk
        u16(directory, 0); // internal attributes
        u32(directory, 0); // external attributes
        u32(directory, offset);
        directory += name;
    }
    const quint32 directoryOffset = quint32(zip.size());
    zip += directory;
    u32(zip, 0x06054b50);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, quint16(entries.size()));
    u16(zip, quint16(entries.size()));
    u32(zip, quint32(directory.size()));
    u32(zip, directoryOffset);
    u16(zip, 0);
    return zip;
}
