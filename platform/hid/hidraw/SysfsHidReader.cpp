#include "platform/hid/hidraw/SysfsHidReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's largest report descriptor (HID_MAX_DESCRIPTOR_SIZE).
constexpr int DescriptorBytes = 4096;
// A uevent, a USB string or a version: a few lines at most.
constexpr int TextBytes = 4096;

// A regular file of at most maxBytes, whole; false for anything else. The tree may be one a
// user names, and sysfs files are links: a FIFO would hang an open or a read, and a link to
// /dev/zero would be read until memory runs out.
bool readBounded(const QString &path, int maxBytes, QByteArray &out)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat file = {};
    bool ok = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode);
    // One byte more than allowed, so that a longer file shows. (A sysfs file's size says
    // nothing: it is a page or the largest the attribute may be.)
    QByteArray bytes(ok ? maxBytes + 1 : 0, Qt::Uninitialized);
    int have = 0;
    while (ok && have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        have += int(n);
    }
    ::close(fd);
    if (!ok || have > maxBytes)
        return false;
    bytes.truncate(have);
    out = bytes;
    return true;
}

QString readText(const QString &path)
{
    QByteArray text;
    return readBounded(path, TextBytes, text) ? QString::fromUtf8(text).trimmed() : QString();
}

// One field of HID_ID. The kernel prints vendor and product with 32 bits; past 16 bits a
// value is no USB id, and cutting it would report a device that is not there.
bool parseIdField(const QString &text, std::uint16_t &out)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return false;
    out = std::uint16_t(value);
    return true;
}

// "hidraw" and digits; *number gets them.
bool isNodeName(const char *name, int *number = nullptr)
{
    if (std::strncmp(name, "hidraw", 6) != 0 || name[6] == '\0')
        return false;
    long value = 0;
    for (const char *c = name + 6; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
        if (value > std::numeric_limits<int>::max())
            return false;
    }
    if (number)
        *number = int(value);
    return true;
}

// "hidrawN" in a buffer of its own: the presence scan looks at each node every second.
struct NodeName
{
    explicit NodeName(int number)
    {
        char digits[12];
        int count = 0;
        unsigned value = unsigned(number);
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        std::memcpy(text, "hidraw", 6);
        for (int i = 0; i < count; ++i)
            text[6 + i] = digits[count - 1 - i];
        text[6 + count] = '\0';
    }
    char text[20];
};

} // namespace

SysfsHidReader::SysfsHidReader(const QString &sysfsRoot, const QString &devRoot)
    : m_sysfsRoot(sysfsRoot),
      m_devRoot(devRoot),
      m_devFd(::open(QFile::encodeName(devRoot).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
}

SysfsHidReader::~SysfsHidReader()
{
    if (m_devFd >= 0)
        ::close(m_devFd);
}

QVector<SysfsNodeEntry> SysfsHidReader::nodeEntries() const
{
    QVector<SysfsNodeEntry> entries;
    // readdir alone: QDir would stat every entry, and the presence scan lists them each second.
    DIR *dir = ::opendir(QFile::encodeName(m_sysfsRoot + QStringLiteral("/class/hidraw")).constData());
    if (!dir)
        return entries;
    int number = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (isNodeName(entry->d_name, &number))
            entries.append(SysfsNodeEntry{number, std::uint64_t(entry->d_ino)});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const SysfsNodeEntry &a, const SysfsNodeEntry &b) { return a.number < b.number; });
    return entries;
}

bool SysfsHidReader::readEntry(int number, SysfsNodeEntry &out) const
{
    struct stat entry = {};
    const NodeName name(number);
    if (number < 0
        || ::lstat((QFile::encodeName(m_sysfsRoot + QStringLiteral("/class/hidraw/")) + name.text).constData(), &entry) != 0)
        return false;
    out = SysfsNodeEntry{number, std::uint64_t(entry.st_ino)};
    return true;
}

DeviceNodeIdentity SysfsHidReader::deviceNode(int number) const
{
    DeviceNodeIdentity identity;
    struct stat node = {};
    const NodeName name(number);
    const int found = m_devFd >= 0 ? ::fstatat(m_devFd, name.text, &node, 0)
                                   : ::stat((QFile::encodeName(m_devRoot + QLatin1Char('/')) + name.text).constData(), &node);
    if (found == 0) {
        identity.present = true;
        identity.number = node.st_rdev;
        identity.inode = node.st_ino;
    }
    return identity;
}

QVector<SysfsHidNode> SysfsHidReader::nodes() const
{
    QVector<SysfsHidNode> result;
    for (const SysfsNodeEntry &entry : nodeEntries()) {
        SysfsHidNode node;
        if (readNode(entry.name(), node))
            result.append(node);
    }
    return result;
}

bool SysfsHidReader::readNode(const QString &name, SysfsHidNode &out) const
{
    if (!isNodeName(QFile::encodeName(name).constData()))
        return false;
    const QString deviceDir = m_sysfsRoot + QStringLiteral("/class/hidraw/") + name + QStringLiteral("/device");
    QByteArray uevent;
    if (!readBounded(deviceDir + QStringLiteral("/uevent"), TextBytes, uevent))
        return false;

    SysfsHidNode node;
    node.name = name;
    node.devicePath = m_devRoot + QLatin1Char('/') + name;
    bool haveId = false;
    QString hidName;
    for (const QByteArray &line : uevent.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "HID_ID") {
            // bus:vendor:product, e.g. 0003:00003A5C:00004117
            const QStringList parts = value.split(QLatin1Char(':'));
            haveId = parts.size() == 3 && parseIdField(parts[0], node.bus) && parseIdField(parts[1], node.vendorId)
                     && parseIdField(parts[2], node.productId);
        } else if (key == "HID_NAME") {
            hidName = value;
        }
    }
    if (!haveId)
        return false;

    if (!readBounded(deviceDir + QStringLiteral("/report_descriptor"), DescriptorBytes, node.reportDescriptor))
        return false;

    // The USB device (interface's parent) holds the version and the product string alone;
    // HID_NAME joins maker and product, so it is only the fallback.
    node.product = hidName;
    QString dir = QFileInfo(deviceDir).canonicalFilePath();
    for (int up = 0; up < 4 && !dir.isEmpty(); ++up) {
        dir = QFileInfo(dir).path();
        if (QFileInfo::exists(dir + QStringLiteral("/bcdDevice"))) {
            bool versionOk = false;
            const uint version = readText(dir + QStringLiteral("/bcdDevice")).toUInt(&versionOk, 16);
            if (versionOk)
                node.versionNumber = std::uint16_t(version);
            const QString product = readText(dir + QStringLiteral("/product"));
            if (!product.isEmpty())
                node.product = product;
            break;
        }
    }
    out = node;
    return true;
}
