#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

// What sysfs tells about one hidraw node.
struct SysfsHidNode
{
    QString name;       // "hidraw3"
    QString devicePath; // "/dev/hidraw3" (under the device root)
    std::uint16_t bus = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0; // bcdDevice of the USB device; 0 when there is none
    QString product;                 // the USB product string, else the HID name
    QByteArray reportDescriptor;
};

// Reads the hidraw nodes from a sysfs tree. Both roots are settable so that tests can hand
// it a fixture tree.
class SysfsHidReader
{
public:
    explicit SysfsHidReader(const QString &sysfsRoot = QStringLiteral("/sys"),
                            const QString &devRoot = QStringLiteral("/dev"));

    // Every node under class/hidraw, sorted by number; nodes that cannot be read are skipped.
    QVector<SysfsHidNode> nodes() const;
    bool readNode(const QString &name, SysfsHidNode &out) const;

private:
    QString m_sysfsRoot;
    QString m_devRoot;
};
