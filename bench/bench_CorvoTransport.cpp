// Figures for the Corvo transport against a virtual mouse: reports and wall time of a whole
// profile read and write with the real waits, next to the fewest reports the data need.
// The presence scan has its own program (bench_PresenceScan).
#include "device/corvo/USBDriver_Plover.h"
#include "platform/Clock.h"
#include "platform/hid/Hid.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualHidBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// The transport calls of a whole profile read, with the pauses the model manager puts
// around them.
bool readProfile(USBDriver_Plover &driver)
{
    driver.UnInitDevice();
    ClockWait::Sleep(50);
    if (!driver.FindHIDDevice())
        return false;
    DWORD interval = 0;
    BYTE level = 0, mode = 0, first = 0, second = 0;
    DWORD color = 0;
    BYTE dpi[32] = {};
    BYTE keys[64] = {};
    if (!driver.GetReportInterval(&interval) || !driver.GetCurrentDpiLevel(&level))
        return false;
    ClockWait::Sleep(50);
    if (!driver.ReadDPITable(dpi, 32) || !driver.GetLedColor(&color) || !driver.GetLedEffect(&mode, &first, &second))
        return false;
    ClockWait::Sleep(50);
    return driver.ReadKeyMatrix(keys, 64);
}

// The transport calls of a whole profile write, with the manager's pauses.
bool writeProfile(USBDriver_Plover &driver)
{
    BYTE dpi[32] = {3, 7, 15, 23, 31, 39, 49};
    BYTE keys[64] = {1, 0, 0xF0, 0, 1, 0, 0xF1, 0};
    ClockWait::Sleep(100);
    driver.SetCurrentDpiLevel(2);
    ClockWait::Sleep(100);
    if (!driver.WriteDPITable(dpi, 32))
        return false;
    ClockWait::Sleep(100);
    if (!driver.SetLedEffect(1, 5, 1))
        return false;
    ClockWait::Sleep(100);
    if (!driver.SetLedColor(0x0000FF00))
        return false;
    ClockWait::Sleep(100);
    if (!driver.WriteKeyMatrix(keys, 64))
        return false;
    return driver.SetReportInterval(1);
}

void measureProfile()
{
    VirtualHidBackend backend;
    Hid::setBackendForTesting(&backend);
    auto mouse = backend.plugNew<VirtualCorvoMouse>(5);
    USBDriver_Plover driver;
    driver.SetPidVid(0x421B, VendorIds::SupportedMice);
    driver.FindHIDDevice();

    struct Pass
    {
        const char *name;
        bool (*run)(USBDriver_Plover &);
        // Fewest reports: one command each; a reply per query; the data reports themselves.
        int minimum;
    };
    const Pass passes[] = {
        // 4 queries x 2, DPI table command + 1 data report, key table command + 2 data reports
        {"profile read", readProfile, 4 * 2 + 2 + 3},
        // level, effect, colour, rate: 1 each; DPI table 1 + 1; key table 1 + 2
        {"profile write", writeProfile, 4 + 2 + 3},
    };
    std::printf("%-14s %8s %8s %10s\n", "", "reports", "minimum", "wall ms");
    for (const Pass &pass : passes) {
        mouse->clearLog();
        QElapsedTimer wall;
        wall.start();
        const bool ok = pass.run(driver);
        const qint64 ms = wall.elapsed();
        std::printf("%-14s %8d %8d %10lld%s\n", pass.name, int(mouse->log().size()), pass.minimum, ms,
                    ok ? "" : "  (failed)");
    }
    driver.UnInitDevice();
    Hid::setBackendForTesting(nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The per-report trace lines are part of the cost, but not of the output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    std::printf("Corvo transport against the virtual lark, real waits\n");
    measureProfile();
    return 0;
}
