// Figures for the Corvo-family manager against the virtual lark, with the real waits (the
// manager's 50 and 100 ms pauses, the mouse's answer and data times): reports sent and read and
// wall time of a whole profile read and write and of each single change, next to the fewest
// reports the data need (one command per setting, one 32-byte report per 32 bytes of a table or
// block, no answers read back, no second report rate).
#include "BenchSupport.h"
#include "ManagerBenchSupport.h"
#include "device/common/CurrentMouseType.h"
#include "device/common/ModelManagerFactory.h"
#include "device/corvo/USBDriver_Plover.h"
#include "platform/hid/Hid.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualHidBackend.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <functional>

namespace {

constexpr int Lark = 5;

// 32-byte data reports for `bytes` bytes.
int dataReports(int bytes)
{
    return (bytes + 31) / 32;
}

struct Task
{
    const char *name;
    std::function<BOOL(USBDriverManger &)> run;
    int minimumReports;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const BenchAppDir folder;
    if (!folder.isValid())
        return 1;

    VirtualHidBackend backend;
    Hid::setBackendForTesting(&backend);
    auto mouse = backend.plugNew<VirtualCorvoMouse>(Lark);
    currentMouseType = Lark;
    MouseConfigControl::instance()->setMouseType(MouseType(Lark));
    std::unique_ptr<USBDriverManger> manager = createModelManager(MouseType(Lark));
    manager->SetUSBDriver(new USBDriver_Plover);
    manager->SetPidVid(VirtualCorvoMouse::productIdForType(Lark), VendorIds::SupportedMice);
    if (!manager->OpenDevice() || !manager->GetProfileData()) {
        std::fprintf(stderr, "the virtual lark did not open\n");
        return 1;
    }
    MouseConfigControl::instance()->setSelectConfigId(1);
    manager->SaveConfigFileByConfigureNumber(1);

    const QString shortMacro = macroFile("short", 20);
    const QString longMacro = macroFile("long", 500);
    const int keyTable = 1 + dataReports(64);
    const int block = 1 + dataReports(1024);

    const Task tasks[] = {
        // Six queries, the DPI table and the key table read back.
        {"profile read", [](USBDriverManger &m) { return m.GetProfileData(); }, 6 + dataReports(32) + dataReports(64)},
        // Level, DPI table, light effect, colour, key table, report rate.
        {"profile write", [](USBDriverManger &m) { return m.WriteProfileToMouse(); },
         1 + (1 + dataReports(32)) + 1 + 1 + keyTable + 1},
        {"report rate", [](USBDriverManger &m) { return m.SetReportRate(2, 1); }, 1},
        {"DPI list", [](USBDriverManger &m) { return m.SetCPIList({400, 800, 1600, 3200, 4000, 4500, 5000},
                                                                  {1, 1, 1, 1, 1, 1, 1}, 1); }, 1 + dataReports(32)},
        {"light mode", [](USBDriverManger &m) { return m.SetMouseLightMode(false, 2, 1); }, 1},
        {"breathing speed", [](USBDriverManger &m) { return m.SetBreathSpeed(false, 3, 1); }, 1},
        {"light mode steady", [](USBDriverManger &m) { return m.SetMouseLightMode(false, 1, 1); }, 1},
        {"light brightness", [](USBDriverManger &m) { return m.SetContinueLightDegree(false, 5, 1); }, 1},
        {"light colour", [](USBDriverManger &m) { return m.SetMouseColor(false, 0x00336699, 1); }, 1},
        {"button to key", [](USBDriverManger &m) { return m.ChangeButtonToKey(4, 0x41, 1, 21, 1); }, keyTable},
        {"button restored", [](USBDriverManger &m) { return m.ChangeButtonToKey(4, 0, 0, 24, 1); }, keyTable},
        // The key table is read first to find a free slot.
        {"single macro, 20 events", [&](USBDriverManger &m) { return m.WriteSingleMacro(3, shortMacro); },
         1 + dataReports(64) + 1 + dataReports(2 + 2 * 20) + keyTable},
        {"single macro, 500 events", [&](USBDriverManger &m) { return m.WriteSingleMacro(5, longMacro); },
         1 + dataReports(64) + 1 + dataReports(2 + 2 * 500) + keyTable},
        {"configuration load", [](USBDriverManger &m) { return m.LoadConfigFileByNumber(1); },
         1 + (1 + dataReports(32)) + 1 + 1 + keyTable + 1 + 2 * block},
    };

    std::printf("Corvo manager against the virtual lark, real waits\n");
    std::printf("%-26s %8s %8s %8s %8s %8s %9s\n", "", "commands", "answers", "data out", "data in", "minimum",
                "wall ms");
    for (const Task &task : tasks) {
        mouse->clearLog();
        QElapsedTimer wall;
        wall.start();
        const bool ok = task.run(*manager);
        const qint64 ms = wall.elapsed();
        std::printf("%-26s %8d %8d %8d %8d %8d %9lld%s\n", task.name,
                    int(mouse->reports(VirtualReportKind::SetFeature).size()),
                    int(mouse->reports(VirtualReportKind::GetFeature).size()),
                    int(mouse->reports(VirtualReportKind::Output).size()),
                    int(mouse->reports(VirtualReportKind::Input).size()), task.minimumReports, ms,
                    ok ? "" : "  (failed)");
    }
    manager.reset();
    Hid::setBackendForTesting(nullptr);
    return 0;
}
