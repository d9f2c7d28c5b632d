#include "platform/hid/hidraw/SysfsHidReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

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

int nodeNumber(const QString &name)
{
    return name.mid(6).toInt(); // "hidrawN"
}

} // namespace

SysfsHidReader::SysfsHidReader(const QString &sysfsRoot, const QString &devRoot)
    : m_sysfsRoot(sysfsRoot), m_devRoot(devRoot)
{
}

QVector<SysfsHidNode> SysfsHidReader::nodes() const
{
    QStringList names = QDir(m_sysfsRoot + QStringLiteral("/class/hidraw"))
                            .entryList(QStringList{QStringLiteral("hidraw*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return nodeNumber(a) < nodeNumber(b); });
    QVector<SysfsHidNode> result;
    for (const QString &name : qAsConst(names)) {
        SysfsHidNode node;
        if (readNode(name, node))
            result.append(node);
    }
    return result;
}

bool SysfsHidReader::readNode(const QString &name, SysfsHidNode &out) const
{
    static const QRegularExpression nodeName(QStringLiteral("^hidraw\\d+$"));
    if (!nodeName.match(name).hasMatch())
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
