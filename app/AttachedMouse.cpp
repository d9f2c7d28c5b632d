/*
 * Answers the "--find-mouse" option without a window. It silences debug and info messages, builds
 * a core application for the presence check's timer and points a hidraw backend at ROOT's "sys"
 * and "dev". It then asks the presence check for the attached product id and prints one
 * descriptive line for it. The boot loader and the boot device are named before the model table is
 * consulted, because both have product ids of their own.
 */
#include "app/AttachedMouse.h"

#include "device/presence/CheckDevice.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/hidraw/HidrawBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

const char *familyName(MouseModelTable::Family family)
{
    switch (family) {
    case MouseModelTable::Family::Corvo:
        return "Corvo";
    case MouseModelTable::Family::Varen:
        return "Varen";
    case MouseModelTable::Family::Tovik:
        return "Tovik";
    }
    // Reached only for a value outside the three listed families; the caller then prints an empty
    // family word.
    return "";
}

QString deviceDescription(int productId)
{
    // Vendor and product are printed as four zero-padded hex digits, so product 0xC1 becomes
    // "00c1".
    const auto ids = [](int vendor, int product) {
        return QStringLiteral(" (%1:%2)").arg(vendor, 4, 16, QLatin1Char('0')).arg(product, 4, 16, QLatin1Char('0'));
    };
    if (productId == CheckDevice::TovikBootLoaderPid)
        return QStringLiteral("Tovik boot loader") + ids(VendorIds::SupportedMice, productId);
    if (productId == CheckDevice::VarenBootPid)
        return QStringLiteral("Varen boot device") + ids(VendorIds::VarenBootVendor, productId);
    const MouseModelTable::Row *row = MouseModelTable::byProductId(std::uint16_t(productId));
    if (!row)
        return ids(VendorIds::SupportedMice, productId).trimmed();
    // A row covers both the mouse and its receiver, so the word is "receiver" only when the id
    // equals the row's receiverPid.
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(familyName(row->family)), QLatin1String(row->word),
                                          row->receiverPid == productId ? QStringLiteral("receiver")
                                                                        : QStringLiteral("mouse"))
           + ids(VendorIds::SupportedMice, productId);
}

// The presence check talks as it scans; only warnings belong on the terminal here.
void warningsOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings, critical and fatal messages still reach stderr, which keeps stdout to the single
    // result line.
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

bool isFindMouseOption(int argc, char *argv[])
{
    return argc > 1 && std::strcmp(argv[1], "--find-mouse") == 0;
}

int runFindMouseOption(int argc, char *argv[])
{
    // Installed before the application object is built, so messages raised during its construction
    // are filtered too.
    qInstallMessageHandler(warningsOnly);
    QCoreApplication app(argc, argv); // the presence check is a timer-owning object
    const QString root = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/");
    // With ROOT left as "/", this gives "/sys" and "/dev"; a test tree can be passed in its place.
    HidrawBackend hid(QDir(root).filePath(QStringLiteral("sys")), QDir(root).filePath(QStringLiteral("dev")));
    const int productId = CheckDevice::attachedProductId(hid);
    // 0 means nothing supported was found, so the exit code is 1 and nothing is printed.
    if (productId == 0)
        return 1;
    QTextStream(stdout) << deviceDescription(productId) << '\n';
    return 0;
}
