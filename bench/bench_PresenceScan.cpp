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

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr double TargetMicroseconds = 200;

double cpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// CPU time of one checkOnce, after a first scan has reported what is there: the median of
// 9 rounds, so that a busy machine spoils no figure.
double cpuPerScan(int scans)
{
    CheckDevice check;
    check.stopTheTimer();
    check.checkOnce();
    std::vector<double> rounds;
    for (int round = 0; round < 9; ++round) {
        const double start = cpuMicroseconds();
        for (int i = 0; i < scans; ++i)
            check.checkOnce();
        rounds.push_back((cpuMicroseconds() - start) / scans);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

// A desk: keyboards (with a collection for media keys) and mice of other makers, and a
// supported mouse with its two vendor collections.
void measureHidraw(int interfaces)
{
    SysfsFixture fixture;
    for (int n = 0; n < interfaces; ++n) {
        bool ok = false;
        if (n == interfaces / 2) {
            ok = fixture.addNode(n, QStringLiteral("0003:0000%1:0000421B").arg(VendorIds::SupportedMice, 4, 16, QLatin1Char('0')),
                                 QStringLiteral("Corvo Lark"), FixtureDescriptor::twoVendorCollections(), QStringLiteral("Lark"),
                                 QStringLiteral("0112"));
        } else {
            const bool keyboard = n % 3 == 0;
            ok = fixture.addNode(n, QStringLiteral("0003:0000046E:0000%1").arg(0x1000 + n, 4, 16, QLatin1Char('0')),
                                 keyboard ? QStringLiteral("Keyboard") : QStringLiteral("Mouse"),
                                 keyboard ? FixtureDescriptor::keyboardAndMediaKeys() : FixtureDescriptor::plainMouse(), QStringLiteral("Device"),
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
    const double perScan = cpuPerScan(1000);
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
    const double perScan = cpuPerScan(1000);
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
