#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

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

    // Unplugged: the class entry, the device folders and the /dev node go.
    bool removeNode(int number)
    {
        const bool ok = QFile::remove(classEntry(number)) && QFile::remove(dev() + QStringLiteral("/hidraw%1").arg(number));
        return QDir(m_usbFolders.take(number)).removeRecursively() && ok;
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
};
