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

// One entry of class/hidraw. The kernel gives every node it adds an entry of its own, with an
// inode number not handed out again: a node plugged again under the same name shows a new one.
struct SysfsNodeEntry
{
    int number = 0; // 3 for "hidraw3"
    std::uint64_t inode = 0;

    QString name() const { return QStringLiteral("hidraw%1").arg(number); }
};

// The /dev node of a hidraw node, made anew (a new inode) on every plug.
struct DeviceNodeIdentity
{
    bool present = false;
    std::uint64_t number = 0; // st_rdev
    std::uint64_t inode = 0;

    bool operator==(const DeviceNodeIdentity &o) const
    {
        return present == o.present && number == o.number && inode == o.inode;
    }
    bool operator!=(const DeviceNodeIdentity &o) const { return !(*this == o); }
};

// Reads the hidraw nodes from a sysfs tree. Both roots are settable so that tests can hand
// it a fixture tree, and "--find-mouse ROOT" one a user names. Its files are read without
// blocking and with a bound: a node whose uevent or report descriptor is no regular file, or is
// longer than the kernel makes them, or whose ids do not fit 16 bits, cannot be read.
class SysfsHidReader
{
public:
    explicit SysfsHidReader(const QString &sysfsRoot = QStringLiteral("/sys"),
                            const QString &devRoot = QStringLiteral("/dev"));
    ~SysfsHidReader();
    SysfsHidReader(const SysfsHidReader &) = delete;
    SysfsHidReader &operator=(const SysfsHidReader &) = delete;

    // Every node under class/hidraw, sorted by number; nodes that cannot be read are skipped.
    QVector<SysfsHidNode> nodes() const;
    // The entries of class/hidraw, sorted by number: one directory read, no file opened.
    QVector<SysfsNodeEntry> nodeEntries() const;
    // The entry of one node; false when it has none (any more).
    bool readEntry(int number, SysfsNodeEntry &out) const;
    bool readNode(const QString &name, SysfsHidNode &out) const;
    DeviceNodeIdentity deviceNode(int number) const;

private:
    QString m_sysfsRoot;
    QString m_devRoot;
    int m_devFd = -1; // the device root, so that a look at a node walks one path step
};
