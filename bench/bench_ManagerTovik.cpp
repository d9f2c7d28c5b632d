// Figures for the Tovik-family manager against the virtual falcon on its cable, with the real
// waits (10 ms polls, the mouse's answer times): frames sent, answers read and wall time of a
// whole profile read and write and of each single change, next to the fewest frames the data
// need (one memory write per 24 bytes changed, nothing read back).
#include "BenchSupport.h"
#include "ManagerBenchSupport.h"
#include "device/common/CurrentMouseType.h"
#include "device/common/DeviceIdString.h"
#include "device/common/ModelManagerFactory.h"
#include "device/tovik/USBDriverFalcon.h"
#include "platform/hid/Hid.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/virtual/VirtualHidBackend.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"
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

// Type number of the virtual falcon; the same value picks the virtual device, the model-table row,
// the manager and the picture path.
constexpr int Falcon = 9;

// Memory writes of `bytes` bytes in 24-byte chunks.
int chunks(int bytes)
{
    // Rounds up to whole chunks: 44 bytes give (44 + 23) / 24 = 2 writes and 68 bytes give 3, so a
    // whole profile read or write counts at least 5 frames.
    return (bytes + 23) / 24;
}

// One row of the table: a label, the manager call that is timed, and the fewest frames its data
// need, printed beside the measured counts.
struct Task
{
    const char *name;
    std::function<BOOL(USBDriverManger &)> run;
    int minimumFrames;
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
    auto mouse = backend.plugNew<VirtualTovikMouse>(Falcon);
    auto *driver = new USBDriverFalcon;
    const MouseModelTable::Row *row = MouseModelTable::byType(Falcon);
    // The wired and receiver ids from the model table are set, and wired mode is chosen, before
    // the manager gets the driver, so every task goes over the cable.
    driver->SetWiredWirelessString(deviceIdString(row->wiredPid, false), deviceIdString(row->receiverPid, false));
    driver->setConnectionMode(USBDriverFalcon::DeviceWiredDefault);
    currentMouseType = Falcon;
    MouseConfigControl::instance()->setMouseType(MouseType(Falcon));
    std::unique_ptr<USBDriverManger> manager = createModelManager(MouseType(Falcon));
    manager->SetUSBDriver(driver);
    // Because of the `||`, the profile is read only after the device opens; if either fails,
    // nothing is measured and the bench returns 1.
    if (!manager->OpenDevice() || !manager->GetProfileData()) {
        std::fprintf(stderr, "the virtual falcon did not open\n");
        return 1;
    }
    // Configuration 1 is selected and saved once before the tasks, so every task starts with that
    // configuration file already in place.
    MouseConfigControl::instance()->setSelectConfigId(1);
    manager->SaveConfigFileByConfigureNumber(1);

    const QString shortMacro = macroFile("short", 20);
    const QString longMacro = macroFile("long", 600);
    // A 64 by 48 picture at one bit per pixel is 64 * 48 / 8 = 384 bytes, which is 16 chunks of
    // 24, plus one frame gives the OLED picture minimum of 17. It is saved under the same type and
    // "1" that the OLED picture task passes.
    QImage picture(64, 48, QImage::Format_Mono);
    picture.fill(1);
    picture.save(currentPicturePath(Falcon, "1"), "BMP");

    // A macro's minimum is 4 bytes plus 3 per event, plus one frame: 20 events give 64 bytes,
    // which is 3 chunks, so 4 frames in all; 600 events give 1804 bytes, which is 76 chunks, so 77
    // frames.
    const Task tasks[] = {
        {"profile read", [](USBDriverManger &m) { return m.GetProfileData(); }, chunks(44) + chunks(68)},
        {"profile write", [](USBDriverManger &m) { return m.WriteProfileToMouse(); }, chunks(44) + chunks(68)},
        {"report rate", [](USBDriverManger &m) { return m.SetReportRate(2, 1); }, 1},
        {"DPI list", [](USBDriverManger &m) { return m.SetCPIList({400, 800, 1600, 3200, 6400, 12800, 16000},
                                                                  {1, 1, 1, 1, 1, 1, 1}, 1); }, 1},
        {"light mode", [](USBDriverManger &m) { return m.SetMouseLightMode(false, 2, 1); }, 1},
        {"light brightness", [](USBDriverManger &m) { return m.SetContinueLightDegree(false, 5, 1); }, 1},
        {"breathing speed", [](USBDriverManger &m) { return m.SetBreathSpeed(false, 3, 1); }, 1},
        {"light colour", [](USBDriverManger &m) { return m.SetMouseColor(false, 0x00336699, 1); }, 1},
        {"button to key", [](USBDriverManger &m) { return m.ChangeButtonToKey(4, 0x41, 1, 21, 1); }, 1},
        {"button restored", [](USBDriverManger &m) { return m.ChangeButtonToKey(4, 0, 0, 24, 1); }, 1},
        {"single macro, 20 events", [&](USBDriverManger &m) { return m.WriteSingleMacro(3, shortMacro); },
         chunks(4 + 3 * 20) + 1},
        {"single macro, 600 events", [&](USBDriverManger &m) { return m.WriteSingleMacro(3, longMacro); },
         chunks(4 + 3 * 600) + 1},
        {"macro list of 3", [&](USBDriverManger &m) { return m.WriteListMacro({shortMacro, shortMacro, shortMacro}); },
         3 * chunks(4 + 3 * 20) + 1},
        {"OLED mode", [](USBDriverManger &m) { return m.SetOLEDScreenParameter(2); }, 1},
        {"OLED brightness", [](USBDriverManger &m) { return m.SetOLEDScreenLightIntensity(60); }, 1},
        {"OLED picture", [](USBDriverManger &m) { return m.WriteImageToMouse(MouseType(Falcon), "1", 0, 1); },
         chunks(384) + 1},
    };

    std::printf("Tovik manager against the virtual falcon on its cable, real waits\n");
    std::printf("%-26s %7s %7s %8s %9s\n", "", "frames", "reads", "minimum", "wall ms");
    for (const Task &task : tasks) {
        // The log is cleared before each task, so the counts belong to that task alone; the wall
        // time includes the real waits.
        mouse->clearLog();
        QElapsedTimer wall;
        wall.start();
        const bool ok = task.run(*manager);
        const qint64 ms = wall.elapsed();
        // Output reports are counted as frames sent and GetInputReport reports as reads. A call
        // that returns false still prints its counts and is marked "(failed)".
        std::printf("%-26s %7d %7d %8d %9lld%s\n", task.name, int(mouse->reports(VirtualReportKind::Output).size()),
                    int(mouse->reports(VirtualReportKind::GetInputReport).size()), task.minimumFrames, ms,
                    ok ? "" : "  (failed)");
    }
    // The manager is released while the virtual backend is still installed, and only then is the
    // backend cleared.
    manager.reset();
    Hid::setBackendForTesting(nullptr);
    return 0;
}
