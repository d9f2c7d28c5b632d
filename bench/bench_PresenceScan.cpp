// CPU time of one presence scan (what CheckDevice does once a second): on the hidraw backend
// over a fixture sysfs tree of a desk with 30 HID interfaces, and on the virtual backend with
// 1 and 30 interfaces.
#include "common/SysfsFixture.h"
#include "device/presence/CheckDevice.h"
#include "platform/hid/Hid.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualHidBackend.h"

#include <QCoreApplication>

#include <cstdio>
#include <ctime>

namespace {

constexpr double TargetMicroseconds = 200;

double cpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// CPU time of one checkOnce, after a first scan has reported what is there.
double cpuPerScan(int scans)
{
    CheckDevice check;
    check.stopTheTimer();
    check.checkOnce();
    const double start = cpuMicroseconds();
    for (int i = 0; i < scans; ++i)
        check.checkOnce();
    return (cpuMicroseconds() - start) / scans;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A desk: keyboards and mice of other makers (one collection each, or a second one for media
// keys), a supported mouse with its two vendor collections.
const char *const PlainMouse =
    "05 01 09 02 A1 01 09 01 A1 00 05 09 19 01 29 03 15 00 25 01 95 03 75 01 81 02 95 01 75 05 81 01"
    " 05 01 09 30 09 31 09 38 15 81 25 7F 75 08 95 03 81 06 C0 C0";
const char *const KeyboardAndMediaKeys =
    "05 01 09 06 A1 01 85 01 05 07 19 E0 29 E7 15 00 25 01 75 01 95 08 81 02 95 06 75 08 26 FF 00"
    " 19 00 2A FF 00 81 00 C0 05 0C 09 01 A1 01 85 02 15 00 26 FF 03 19 00 2A FF 03 75 10 95 01 81 00 C0";
const char *const TwoVendorCollections =
    "06 01 FF 09 01 A1 01 85 06 15 00 26 FF 00 75 08 95 05 09 01 B1 02 95 20 09 01 81 02 95 20 09 01 91 02 C0"
    " 06 01 FF 09 01 A1 01 85 07 15 00 26 FF 00 75 08 96 07 04 09 01 B1 02 C0";

void measureHidraw(int interfaces)
{
    SysfsFixture fixture;
    for (int n = 0; n < interfaces; ++n) {
        bool ok = false;
        if (n == interfaces / 2) {
            ok = fixture.addNode(n, QStringLiteral("0003:0000%1:0000421B").arg(VendorIds::SupportedMice, 4, 16, QLatin1Char('0')),
                                 QStringLiteral("Corvo Lark"), hex(TwoVendorCollections), QStringLiteral("Lark"),
                                 QStringLiteral("0112"));
        } else {
            const bool keyboard = n % 3 == 0;
            ok = fixture.addNode(n, QStringLiteral("0003:0000046E:0000%1").arg(0x1000 + n, 4, 16, QLatin1Char('0')),
                                 keyboard ? QStringLiteral("Keyboard") : QStringLiteral("Mouse"),
                                 hex(keyboard ? KeyboardAndMediaKeys : PlainMouse), QStringLiteral("Device"),
                                 QStringLiteral("0100"));
        }
        if (!ok) {
            std::printf("could not lay out the fixture tree\n");
            return;
        }
    }
    HidrawBackend backend(fixture.sysfs(), fixture.dev());
    Hid::setBackendForTesting(&backend);
    const int paths = backend.enumeratePaths().size();
    const double perScan = cpuPerScan(2000);
    std::printf("presence scan, hidraw, %2d interfaces (%d collections): %8.1f us CPU per scan   target %.0f us%s\n",
                interfaces, paths, perScan, TargetMicroseconds, perScan <= TargetMicroseconds ? "" : "  (missed)");
    Hid::setBackendForTesting(nullptr);
}

void measureVirtual(int wantedInterfaces)
{
    VirtualHidBackend backend;
    Hid::setBackendForTesting(&backend);
    int interfaces = 0;
    for (int type = 2; interfaces < wantedInterfaces; type = type == 6 ? 2 : type + 1) {
        const bool one = wantedInterfaces - interfaces == 1;
        backend.plugNew<VirtualCorvoMouse>(type, one ? VirtualCorvoMouse::Layout::OneCollection
                                                     : VirtualCorvoMouse::Layout::TwoCollections);
        interfaces += one ? 1 : 2;
    }
    const double perScan = cpuPerScan(2000);
    std::printf("presence scan, virtual, %2d interfaces: %8.1f us CPU per scan\n", int(backend.enumeratePaths().size()),
                perScan);
    Hid::setBackendForTesting(nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    measureHidraw(30);
    measureVirtual(1);
    measureVirtual(30);
    return 0;
}
