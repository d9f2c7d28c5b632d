#include "platform/hid/hidraw/SysfsHidReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path, bool *ok = nullptr)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? file.readAll() : QByteArray();
}

QString readText(const QString &path)
{
    return QString::fromUtf8(readFile(path)).trimmed();
}

// "hidraw" and digits.
bool isNodeName(const char *name)
{
    if (std::strncmp(name, "hidraw", 6) != 0 || name[6] == '\0')
        return false;
    for (const char *c = name + 6; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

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
    std::vector<std::pair<long, SysfsNodeEntry>> numbered;
    while (const dirent *entry = ::readdir(dir)) {
        if (isNodeName(entry->d_name))
            numbered.push_back({std::strtol(entry->d_name + 6, nullptr, 10),
                                SysfsNodeEntry{QString::fromLatin1(entry->d_name), std::uint64_t(entry->d_ino)}});
    }
    ::closedir(dir);
    std::sort(numbered.begin(), numbered.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    entries.reserve(int(numbered.size()));
    for (const auto &entry : numbered)
        entries.append(entry.second);
    return entries;
}

bool SysfsHidReader::readEntry(const QString &name, SysfsNodeEntry &out) const
{
    struct stat entry = {};
    if (!isNodeName(QFile::encodeName(name).constData())
        || ::lstat(QFile::encodeName(m_sysfsRoot + QStringLiteral("/class/hidraw/") + name).constData(), &entry) != 0)
        return false;
    out = SysfsNodeEntry{name, std::uint64_t(entry.st_ino)};
    return true;
}

DeviceNodeIdentity SysfsHidReader::deviceNode(const QString &name) const
{
    DeviceNodeIdentity identity;
    struct stat node = {};
    // Node names are "hidraw" and digits: plain ASCII, no codec needed.
    const int found = m_devFd >= 0 ? ::fstatat(m_devFd, name.toLatin1().constData(), &node, 0)
                                   : ::stat(QFile::encodeName(m_devRoot + QLatin1Char('/') + name).constData(), &node);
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
        if (readNode(entry.name, node))
            result.append(node);
    }
    return result;
}

bool SysfsHidReader::readNode(const QString &name, SysfsHidNode &out) const
{
    if (!isNodeName(QFile::encodeName(name).constData()))
        return false;
    const QString deviceDir = m_sysfsRoot + QStringLiteral("/class/hidraw/") + name + QStringLiteral("/device");
    bool ok = false;
    const QByteArray uevent = readFile(deviceDir + QStringLiteral("/uevent"), &ok);
    if (!ok)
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
            bool b = false, v = false, p = false;
            if (parts.size() == 3) {
                node.bus = std::uint16_t(parts[0].toUInt(&b, 16));
                node.vendorId = std::uint16_t(parts[1].toUInt(&v, 16));
                node.productId = std::uint16_t(parts[2].toUInt(&p, 16));
            }
            haveId = b && v && p;
        } else if (key == "HID_NAME") {
            hidName = value;
        }
    }
    if (!haveId)
        return false;

    node.reportDescriptor = readFile(deviceDir + QStringLiteral("/report_descriptor"), &ok);
    if (!ok)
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
