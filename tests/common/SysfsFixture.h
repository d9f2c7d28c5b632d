#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

// Report descriptors for fixture nodes.
namespace FixtureDescriptor {

inline QByteArray fromHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A mouse: one collection, no report ids.
inline QByteArray plainMouse()
{
    return fromHex("05 01 09 02 A1 01 09 01 A1 00 05 09 19 01 29 03 15 00 25 01 95 03 75 01 81 02 95 01 75 05 81 01"
                   " 05 01 09 30 09 31 09 38 15 81 25 7F 75 08 95 03 81 06 C0 C0");
}

// Two vendor collections with report ids 6 and 7, as a supported mouse has them.
inline QByteArray twoVendorCollections()
{
    return fromHex("06 01 FF 09 01 A1 01 85 06 15 00 26 FF 00 75 08 95 05 09 01 B1 02 95 20 09 01 81 02 95 20 09 01 91 02 C0"
                   " 06 01 FF 09 01 A1 01 85 07 15 00 26 FF 00 75 08 96 07 04 09 01 B1 02 C0");
}

// A keyboard with a second collection for its media keys.
inline QByteArray keyboardAndMediaKeys()
{
    return fromHex("05 01 09 06 A1 01 85 01 05 07 19 E0 29 E7 15 00 25 01 75 01 95 08 81 02 95 06 75 08 26 FF 00"
                   " 19 00 2A FF 00 81 00 C0 05 0C 09 01 A1 01 85 02 15 00 26 FF 03 19 00 2A FF 03 75 10 95 01 81 00 C0");
}

} // namespace FixtureDescriptor

// A sysfs tree laid out as the kernel lays out a USB HID device, with its /dev nodes:
//   devices/pci0000:00/usbS/S-1 (bcdDevice, product) / S-1:1.0 / hid.S (uevent, report_descriptor)
//       / hidraw/hidrawN (device -> ../../../hid.S)
//   class/hidraw/hidrawN -> that hidraw folder
// S counts every plug, as the kernel's own device numbering does: a node unplugged and
// plugged again under the same name lands in a new device folder.
class SysfsFixture
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString sysfs() const { return m_dir.filePath(QStringLiteral("sys")); }
    QString dev() const { return m_dir.filePath(QStringLiteral("dev")); }
    QString classEntry(int number) const { return sysfs() + QStringLiteral("/class/hidraw/hidraw%1").arg(number); }

    // False when a file or link could not be made.
    bool addNode(int number, const QString &hidId, const QString &hidName, const QByteArray &descriptor,
                 const QString &usbProduct = QString(), const QString &bcdDevice = QString())
    {
        const int plug = ++m_plugs;
        const QString usb = sysfs() + QStringLiteral("/devices/pci0000:00/usb%1/%1-1").arg(plug);
        const QString hid = usb + QStringLiteral("/%1-1:1.0/hid.%1").arg(plug);
        const QString hidraw = hid + QStringLiteral("/hidraw/hidraw%1").arg(number);
        bool ok = write(hid + QStringLiteral("/uevent"),
                        QStringLiteral("DRIVER=hid-generic\nHID_ID=%1\nHID_NAME=%2\nHID_PHYS=usb-0000:00:14.0-1/input0\n")
                            .arg(hidId, hidName)
                            .toUtf8())
                  && write(hid + QStringLiteral("/report_descriptor"), descriptor);
        if (!bcdDevice.isEmpty())
            ok = ok && write(usb + QStringLiteral("/bcdDevice"), bcdDevice.toUtf8() + '\n');
        if (!usbProduct.isEmpty())
            ok = ok && write(usb + QStringLiteral("/product"), usbProduct.toUtf8() + '\n');
        ok = ok && QDir().mkpath(hidraw) && QFile::link(QStringLiteral("../../../hid.%1").arg(plug), hidraw + QStringLiteral("/device"))
             && QDir().mkpath(sysfs() + QStringLiteral("/class/hidraw"))
             && QFile::link(hidraw, classEntry(number))
             && write(dev() + QStringLiteral("/hidraw%1").arg(number), QByteArray());
        m_usbFolders.insert(number, sysfs() + QStringLiteral("/devices/pci0000:00/usb%1").arg(plug));
        return ok;
    }

    // A file of node `number`'s HID device folder ("uevent", "report_descriptor"; "../../bcdDevice"
    // is its USB device's).
    QString deviceFile(int number, const QString &name) const
    {
        return QDir::cleanPath(QFileInfo(classEntry(number) + QStringLiteral("/device")).canonicalFilePath() + QLatin1Char('/') + name);
    }

    // What a hostile tree puts in place of a file: a FIFO, which no one writes, or a link.
    static bool replaceWithFifo(const QString &path)
    {
        QFile::remove(path);
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
    static bool replaceWithLink(const QString &path, const QString &target)
    {
        QFile::remove(path);
        return QFile::link(target, path);
    }
    static bool replaceWithBytes(const QString &path, const QByteArray &bytes)
    {
        QFile::remove(path);
        return write(path, bytes);
    }

    // Unplugged: the class entry, the device folders and the /dev node go. The kernel never
    // hands an entry's inode number to the next node; a file system would, so the old entry
    // and node are kept aside instead of deleted.
    bool removeNode(int number)
    {
        const QString aside = m_dir.filePath(QStringLiteral("unplugged/%1").arg(++m_unplugs));
        return QDir().mkpath(aside) && QFile::rename(classEntry(number), aside + QStringLiteral("/entry"))
               && QFile::rename(dev() + QStringLiteral("/hidraw%1").arg(number), aside + QStringLiteral("/node"))
               && QDir(m_usbFolders.take(number)).removeRecursively();
    }

private:
    static bool write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_dir;
    QHash<int, QString> m_usbFolders;
    int m_plugs = 0;
    int m_unplugs = 0;
};
