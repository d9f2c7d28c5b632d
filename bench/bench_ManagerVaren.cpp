// Figures for the Varen model manager against the virtual osprey with the real waits: reports
// each way and wall time of a whole profile read, a whole configuration written into the
// mouse, and each single-setting change, next to the fewest reports the data need and the
// time the mouse itself is busy with them.
#include "BenchSupport.h"
#include "ManagerBenchSupport.h"

#include "device/common/CurrentMouseType.h"
#include "device/common/ModelManagerFactory.h"
#include "device/varen/USBDriver_Osprey.h"
#include "device/varen/UsbDriverManger_Osprey.h"
#include "platform/hid/Hid.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualHidBackend.h"
#include "platform/hid/virtual/VirtualVarenMouse.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

constexpr int Type = MouseType_Osprey;
constexpr int Write = VirtualVarenMouse::DefaultWriteTimeMs;

struct Figures
{
    VirtualVarenMouse &mouse;

    // One line: reports out and in, wall time; then the data's own minimum: the reports that
    // carry it out and back, and the time the mouse is busy writing it.
    void measure(const char *task, int outMin, int inMin, int busyMs, const std::function<bool()> &work)
    {
        mouse.clearLog();
        QElapsedTimer timer;
        timer.start();
        const bool ok = work();
        const double ms = timer.nsecsElapsed() / 1e6;
        const int out = mouse.reports(VirtualReportKind::SetFeature).size();
        const int in = mouse.reports(VirtualReportKind::GetFeature).size();
        std::printf("%-34s %s  out %3d  in %3d  %8.1f ms   minimum: out %2d  in %2d  %4d ms\n", task,
                    ok ? "ok  " : "FAIL", out, in, ms, outMin, inMin, busyMs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const BenchAppDir folder;
    if (!folder.isValid())
        return 1;

    VirtualHidBackend backend;
    ScopedHidBackend scoped(&backend);
    auto mouse = backend.plugNew<VirtualVarenMouse>(Type);
    currentMouseType = Type;
    MouseConfigControl::instance()->setMouseType(MouseType(Type));
    MouseConfigControl::instance()->setSelectConfigId(1);

    const std::unique_ptr<USBDriverManger> owned = createModelManager(MouseType(Type));
    auto *manager = static_cast<UsbDriverManger_Osprey *>(owned.get());
    manager->SetUSBDriver(new USBDriver_Osprey);
    manager->SetMouseName(getMouseModelName(Type));
    manager->SetPidVid(VirtualVarenMouse::productIdForType(Type), VendorIds::SupportedMice);
    if (!manager->OpenDevice()) {
        std::fprintf(stderr, "the virtual mouse did not open\n");
        return 1;
    }

    const QString tap = macroFile("tap", 20, 30);
    const QString list[] = {macroFile("l1", 50, 30), macroFile("l2", 50, 30), macroFile("l3", 50, 30), macroFile("l4", 50, 30)};
    QImage picture(128, 32, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.save(currentPicturePath(Type, "1"), "BMP");

    Figures figures{*mouse};
    std::printf("Varen manager, virtual osprey, real waits (the mouse is busy %d ms after each write)\n",
                VirtualVarenMouse::DefaultWriteTimeMs);
    // A read asks for the profile and the sixteen macro blocks.
    figures.measure("whole profile read", 17, 17, 0, [&] { return manager->GetProfileData(); });
    manager->ChangeButtonToKey(RightKey, 0, 0, 1, 1); // a second left click frees button 1 for the list
    manager->SaveConfigFileByConfigureNumber(2);
    figures.measure("configuration into the mouse", 17, 17, 17 * Write, [&] { return manager->LoadConfigFileByNumber(2); });
    figures.measure("report rate", 1, 1, Write, [&] { return manager->SetReportRate(Hz500, 1); });
    figures.measure("dpi list", 1, 1, Write, [&] { return manager->SetCPIList({400, 800, 1600, 3200, 6400, 12000, 16000}, {1, 1, 1, 1, 1, 1, 1}, 1); });
    figures.measure("both light zones", 1, 1, Write, [&] { return manager->SetLightParameter(LightColorParam(), 1); });
    figures.measure("colour", 1, 1, Write, [&] { return manager->SetMouseColor(true, makeColorRef(1, 2, 3), 1); });
    figures.measure("light mode", 1, 1, Write, [&] { return manager->SetMouseLightMode(false, BreathMode, 1); });
    figures.measure("brightness", 1, 1, Write, [&] { return manager->SetContinueLightDegree(false, 90, 1); });
    figures.measure("breathing speed", 1, 1, Write, [&] { return manager->SetBreathSpeed(true, 4, 1); });
    figures.measure("button to a key", 1, 1, Write, [&] { return manager->ChangeButtonToKey(MidKey, 'Q', 1, 21, 1); });
    figures.measure("oled mode", 1, 1, Write, [&] { return manager->SetOLEDScreenParameter(ShowUserAPM); });
    figures.measure("oled brightness", 1, 1, Write, [&] { return manager->SetOLEDScreenLightIntensity(50); });
    // A macro needs its block and the button's assignment in the profile.
    figures.measure("single macro (20 events)", 2, 2, 2 * Write, [&] { return manager->WriteSingleMacro(ForwardKeyL, tap); });
    figures.measure("list of four macros (50 events)", 5, 5, 5 * Write, [&] {
        return manager->WriteListMacro({list[0], list[1], list[2], list[3]});
    });
    // The picture block and the screen mode in the profile, and the picture read back.
    figures.measure("oled picture", 3, 3, 2 * Write, [&] { return manager->WriteImageToMouse(MouseType(Type), "1", 0, 1); });
    figures.measure("whole profile read, macros on it", 17, 17, 0, [&] { return manager->GetProfileData(); });
    // What every change spends on keeping the selected file in step.
    figures.measure("selected file saved", 0, 0, 0, [&] {
        manager->SaveConfigFileByConfigureNumber(1);
        return true;
    });

    return 0;
}
