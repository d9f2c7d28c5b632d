/*
 * Tests the firmware update dialog: its row of model tiles and how a model is chosen, and the
 * Tovik update through a virtual boot loader and the real controller. It also covers the Corvo
 * burn, which runs a burner script from the application folder and then writes the chosen model's
 * id to the freshly burned mouse, and the updater programs opened through the desktop. Each test
 * builds a Dialog that shows the dialog and sets its state. Some tests then plug virtual devices
 * or lay out the burn files before clicking update. The outcome is read from the spies, from files
 * in the application folder and from the reports the virtual devices logged.
 */
#include "app/support/MouseWidget.h"
#include "app/support/UpdateMouseDialog.h"
#include "common/AnalyticsProbe.h"
#include "common/FileTestSupport.h"
#include "common/FirmwareImage.h"
#include "common/ProcessTestSupport.h"
#include "common/VirtualBench.h"
#include "device/controller/DCDataHandle.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualTovikBootLoader.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Takes every file address handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Only file addresses are captured, since the updater programs are opened as local files.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

// The dialog as the main window runs it, in a fresh application folder, with its signals recorded.
struct Dialog
{
    AnalyticsProbe probe;
    UpdateMouseDialog dialog;
    QSignalSpy warnings{&dialog, &UpdateMouseDialog::sig_ShowWarningDialog};
    QSignalSpy tovik{&dialog, &UpdateMouseDialog::sig_UpdateFirmwareTovik};
    QSignalSpy hide{&dialog, &UpdateMouseDialog::sig_IsHideMainWindow};
    QSignalSpy reload{&dialog, &UpdateMouseDialog::sig_ReloadMouse};

    // A nonzero mouseType calls setUpdateState a second time with isChangeable false before
    // selecting that type, so the chosen model stays fixed whatever isChangeable was.
    Dialog(bool isChangeable, bool isLocal, int mouseType)
    {
        dialog.move(0, 0);
        // The dialog is shown first, because several tests check isVisible on the dialog and its
        // children.
        dialog.show();
        dialog.setUpdateState(isChangeable, isLocal);
        if (mouseType != 0) {
            dialog.setUpdateState(false, isLocal);
            dialog.selectMouseType(mouseType);
        }
    }
    QString appPath(const QString &relative) { return probe.service().appDir().filePath(relative); }
    QPushButton *button(const char *name) { return dialog.findChild<QPushButton *>(name); }
    QLabel *label(const char *name) { return dialog.findChild<QLabel *>(name); }
    void clickUpdate() { QTest::mouseClick(button("updateFirmwareButton"), Qt::LeftButton); }
    // A tile counts as shown when it has a parent widget. Sorting by x gives the left-to-right
    // order, e.g. {3, 4, 5, 6} after one press of the left button.
    QList<int> shownTypes()
    {
        QList<MouseWidget *> shown;
        for (MouseWidget *tile : dialog.mouseWidgets()) {
            if (tile->parentWidget())
                shown << tile;
        }
        std::sort(shown.begin(), shown.end(), [](MouseWidget *a, MouseWidget *b) { return a->x() < b->x(); });
        QList<int> types;
        for (MouseWidget *tile : shown)
            types << tile->getMouseType();
        return types;
    }
    // Returns the first tile of that type, or null when there is none.
    MouseWidget *tile(int type)
    {
        for (MouseWidget *tile : dialog.mouseWidgets()) {
            if (tile->getMouseType() == type)
                return tile;
        }
        return nullptr;
    }
    // True only when both hold: the update button is disabled and the close button is hidden.
    bool locked() { return !button("updateFirmwareButton")->isEnabled() && button("closeButton")->isHidden(); }

    // The model's burn files in its local folder and a fake burner that notes where it ran.
    bool prepareBurn(const QString &word, const QByteArray &burnerBody, bool withConfig = true)
    {
        // Lays out Update/Local/<word> with new_version and old_version images whose contents are
        // "new <word>" and "old <word>", plus an optional Config.ini, and writes the burner script
        // into Update/Local/Corvo unless burnerBody is empty. The && chain stops at the first step
        // that fails and returns false.
        const QString local = appPath("Update/Local/" + word);
        const QString burner = appPath("Update/Local/Corvo");
        return QDir().mkpath(local + "/new_version") && QDir().mkpath(local + "/old_version")
               && QDir().mkpath(burner) && writeRaw(local + "/new_version/newFirmware.MTP", "new " + word.toUtf8())
               && writeRaw(local + "/old_version/oldFirmware.MTP", "old " + word.toUtf8())
               && (!withConfig || writeRaw(local + "/Config.ini", "[burn]\n"))
               && (burnerBody.isEmpty() || writeScript(burner + "/BuringFW", burnerBody));
    }
};

// Where the fake burner leaves its note: working folder and argument count.
const QByteArray kNotingBurner = "pwd > ran.txt; echo $# >> ran.txt; exit 3\n";

// The freshly burned mouse as it shows up before its own product id is written: one vendor
// collection whose feature report is longer than the program's buffer.
std::shared_ptr<VirtualStubDevice> plugBurnedMouse(VirtualBench &bench)
{
    // 2000 and 33 are the lengths that corvoBurnWritesTheChosenModelsId later expects of the
    // feature report and the output report sent to this device.
    const QVector<VirtualCollection> collections{VirtualCollection::vendor(0xFF01, 0, 2000, 33)};
    return bench.backend.plugNew<VirtualStubDevice>(QStringLiteral("burned"),
                                                    HidAttributes{VendorIds::SupportedMice, 0x4219, 0x0100},
                                                    QStringLiteral("Burned"), collections);
}

} // namespace

class TestUpdateMouseDialog : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function.
    void init() { quietDebugLog(); }

    void rowTurnsAndFixedModelIsSelected()
    {
        // A changeable, local dialog with no model shows types 2 to 5. The left button moves the
        // row on by one, and the right button moves it back.
        Dialog d(true, true, 0);
        QCOMPARE(d.shownTypes(), QList<int>({2, 3, 4, 5}));
        QVERIFY(d.dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(d.label("versionLabel")->text(), QStringLiteral("unknown"));
        QVERIFY(d.label("timeLabel")->isHidden());
        const int mark = d.probe.mark();
        QTest::mouseClick(d.button("MoustToLeftButton"), Qt::LeftButton);
        QCOMPARE(d.shownTypes(), QList<int>({3, 4, 5, 6}));
        QTest::mouseClick(d.button("MoustToRightButton"), Qt::LeftButton);
        QCOMPARE(d.shownTypes(), QList<int>({2, 3, 4, 5}));
        const QList<QUrlQuery> events = d.probe.eventsSince(mark);
        QCOMPARE(events.size(), 2);
        QCOMPARE(AnalyticsProbe::item(events[0], "ea"), QStringLiteral("鼠标列表向左按钮"));
        QCOMPARE(AnalyticsProbe::item(events[1], "ea"), QStringLiteral("鼠标列表向右按钮"));

        // A fixed type 4 starts the row at 4 and wraps round to 2 at the end. Only that tile is
        // both selected and selectable, and choosing it writes its product id into the shared
        // MouseConfigControl store.
        Dialog fixed(false, true, 4);
        QCOMPARE(fixed.shownTypes(), QList<int>({4, 5, 6, 2}));
        for (MouseWidget *tile : fixed.dialog.mouseWidgets()) {
            QCOMPARE(tile->isSelected(), tile->getMouseType() == 4);
            QCOMPARE(tile->isSelectable(), tile->getMouseType() == 4);
        }
        QCOMPARE(MouseConfigControl::instance()->getMousePid(), USHORT(0x421A));
    }

    // The banner above the tiles carries its warning as text over the picture; the picture has
    // nothing right of its sign that could pass for writing.
    void warningBannerCarriesItsText()
    {
        // The picture has the label's exact size. Every pixel in the band from x 70 to 879 and y 6
        // to 41 must equal the one at (80, 24), so the band is a single colour.
        Dialog d(true, true, 0);
        QLabel *banner = d.label("UpdateWarningLabel");
        QCOMPARE(banner->text(), QStringLiteral("升级过程中请勿关闭驱动或拔插鼠标!!!"));
        QVERIFY(banner->isVisible());
        const QImage picture(QStringLiteral(":/pictures/pictures/sj_SimplifiedChinese.png"));
        QCOMPARE(picture.size(), banner->size());
        const QRgb strip = picture.pixel(80, 24);
        for (int y = 6; y < 42; ++y) {
            for (int x = 70; x < 880; ++x)
                QVERIFY2(picture.pixel(x, y) == strip, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }

    // With nothing chosen, a click does nothing. Choosing 3 and then 2 leaves only 2 selected. A
    // click with a choice asks for confirmation with ConfirmFirmwareModel instead of starting the
    // update.
    void changeableChoiceAsksForConfirmation()
    {
        Dialog d(true, true, 0);
        d.clickUpdate(); // no model yet: nothing
        QVERIFY(d.warnings.isEmpty());
        for (MouseWidget *tile : d.dialog.mouseWidgets())
            QVERIFY(!tile->isSelected());
        QTest::mouseClick(d.tile(3)->findChild<QPushButton *>("selectButton"), Qt::LeftButton);
        QTest::mouseClick(d.tile(2)->findChild<QPushButton *>("selectButton"), Qt::LeftButton);
        for (MouseWidget *tile : d.dialog.mouseWidgets())
            QCOMPARE(tile->isSelected(), tile->getMouseType() == 2);
        QCOMPARE(MouseConfigControl::instance()->getMousePid(), USHORT(0x4117));
        d.clickUpdate();
        QCOMPARE(d.warnings.size(), 1);
        QCOMPARE(d.warnings[0].at(0).toInt(), int(Warning_ConfirmFirmwareModel));
    }

    // vanishes makes the virtual boot loader stop answering during the update.
    void tovikUpdateOverTheBootLoader_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("vanishes");
        QTest::newRow("local file") << true << false;
        QTest::newRow("cloud file") << false << false;
        QTest::newRow("boot loader goes silent") << true << true;
    }

    void tovikUpdateOverTheBootLoader()
    {
        QFETCH(bool, local);
        QFETCH(bool, vanishes);
        VirtualBench bench;
        Dialog d(false, local, 17);
        auto mouse = std::static_pointer_cast<VirtualTovikMouse>(bench.backend.plug(QStringLiteral("kestrel")));
        if (vanishes)
            bench.backend.knownDevice(QStringLiteral("kestrel-bootloader"))->setFault(VirtualFault::MissingAnswer);
        // The image goes to Update/Local or Update/Clouds depending on the local flag, under the
        // model's folder named kestrel.
        const QString file = d.appPath(QString(local ? "Update/Local" : "Update/Clouds") + "/kestrel/Nuc123.bin");
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // The second argument is the value the mouse reports as its firmware version once the
        // update succeeds.
        QVERIFY(writeRaw(file, firmwareImage(700, 0x61)));
        DCDataHandle dc;
        QSignalSpy controllerWarnings(&dc, &DCDataHandle::sig_ShowWarningDialog);
        // The dialog is wired to a real DCDataHandle as the main window wires it; the controller
        // closes the dialog when asked to.
        connect(&d.dialog, &UpdateMouseDialog::sig_UpdateFirmwareTovik, &dc, &DCDataHandle::slot_UpdateFirmwareTovik);
        connect(&dc, &DCDataHandle::sig_CloseUpdateMouseDialog, &d.dialog, &QDialog::close);

        d.clickUpdate();

        QCOMPARE(d.tovik.size(), 1);
        // The signal carries the image path and the model name.
        QCOMPARE(d.tovik[0], QVariantList({file, QStringLiteral("kestrel")}));
        if (!vanishes) {
            QCOMPARE(mouse->firmwareVersion(), std::uint32_t(0x61));
            QVERIFY(!d.dialog.isVisible());
            QCOMPARE(controllerWarnings.last().at(0).toInt(), int(Warning_FirmwareUpdateSucceeded));
        } else {
            QCOMPARE(controllerWarnings.last().at(0).toInt(), int(Warning_FirmwareUpdateFailed));
            QVERIFY(d.dialog.isVisible());
            // After the failure the dialog stays open and locked.
            QVERIFY(d.locked());
            // Escape closes only what the close button would.
            QTest::keyClick(&d.dialog, Qt::Key_Escape);
            QVERIFY(d.dialog.isVisible());
            // Unlocking brings the close button back, and then Escape closes the dialog.
            d.dialog.slot_UpdateButtonEnable(); // the OK of the failure warning
            QVERIFY(!d.locked());
            QVERIFY(d.button("closeButton")->isVisible());
            QTest::keyClick(&d.dialog, Qt::Key_Escape);
            QVERIFY(!d.dialog.isVisible());
        }
    }

    // storeType is set in the shared store before the dialog is built. written holds the three
    // bytes expected at the start of the output report; it is empty when the burned mouse must
    // receive nothing, as for the plover whatever was open before.
    void corvoBurnWritesTheChosenModelsId_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("storeType"); // the store's type: the mouse open before the burn
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("lark") << 5 << "lark" << 5 << QByteArray::fromHex("001b42");
        QTest::newRow("finch with a plover open before") << 6 << "finch" << 2 << QByteArray::fromHex("001c42");
        QTest::newRow("plover gets none") << 2 << "plover" << 2 << QByteArray();
        QTest::newRow("plover with a wren open before") << 2 << "plover" << 3 << QByteArray();
    }

    void corvoBurnWritesTheChosenModelsId()
    {
        QFETCH(int, mouseType);
        QFETCH(QString, word);
        QFETCH(int, storeType);
        QFETCH(QByteArray, written);
        VirtualBench bench;
        auto burned = plugBurnedMouse(bench);
        MouseConfigControl::instance()->setMouseType(MouseType(storeType));
        Dialog d(false, true, mouseType);
        QVERIFY(d.prepareBurn(word, kNotingBurner));

        // The dialog locks right after the click. The wait allows up to 30 seconds for the burner
        // to run and the dialog to close.
        d.clickUpdate();
        QVERIFY(d.locked());
        QTRY_VERIFY_WITH_TIMEOUT(!d.dialog.isVisible(), 30000);

        const QString burner = d.appPath("Update/Local/Corvo");
        // The burner's note shows that it ran in the Corvo folder, compared through the canonical
        // path, with no arguments. It exits with 3, yet the dialog closes with no warning.
        QCOMPARE(readRaw(burner + "/ran.txt"), QFileInfo(burner).canonicalFilePath().toUtf8() + "\n0\n");
        // The model's burn files have been copied into the burner's folder.
        QCOMPARE(readRaw(burner + "/new_version/newFirmware.MTP"), "new " + word.toUtf8());
        QCOMPARE(readRaw(burner + "/old_version/oldFirmware.MTP"), "old " + word.toUtf8());
        QCOMPARE(readRaw(burner + "/Config.ini"), QByteArray("[burn]\n"));
        // The main window is hidden for the burn and then shown again, and the mouse is reloaded
        // once.
        QCOMPARE(d.hide.size(), 2);
        QCOMPARE(d.hide[0].at(0).toBool(), true);
        QCOMPARE(d.hide[1].at(0).toBool(), false);
        QCOMPARE(d.reload.size(), 1);
        QVERIFY(d.warnings.isEmpty());

        const QVector<QByteArray> features = burned->reports(VirtualReportKind::SetFeature);
        const QVector<QByteArray> outputs = burned->reports(VirtualReportKind::Output);
        // When no id is expected, the burned mouse has logged nothing at all.
        if (written.isEmpty()) {
            QVERIFY(burned->log().isEmpty());
            return;
        }
        QCOMPARE(features.size(), 1);
        // The device asks for 2000 bytes, more than the usual 1024-byte buffer: all of them
        // are sent, zeros after the command.
        QCOMPARE(features[0].size(), 2000);
        // The first three bytes of the feature report are fixed; the output report carries the
        // model's id bytes followed by 30 zero bytes.
        QCOMPARE(features[0].left(3), QByteArray::fromHex("001401"));
        QCOMPARE(features[0].mid(3), QByteArray(1997, '\0'));
        QCOMPARE(outputs.size(), 1);
        QCOMPARE(outputs[0].size(), 33);
        QCOMPARE(outputs[0].left(3), written);
        QCOMPARE(outputs[0].mid(3), QByteArray(30, '\0'));
    }

    // named is the path, relative to the application folder, that the failure message must name.
    void burnerThatCannotStartGivesTheWindowBack_data()
    {
        QTest::addColumn<bool>("burnerPresent");
        QTest::addColumn<bool>("configPresent");
        QTest::addColumn<QString>("named");
        QTest::newRow("no burner program") << false << true << "Update/Local/Corvo/BuringFW";
        QTest::newRow("burner not executable") << true << true << "Update/Local/Corvo/BuringFW";
        QTest::newRow("a burn file missing") << true << false << "Update/Local/robin/Config.ini";
    }

    void burnerThatCannotStartGivesTheWindowBack()
    {
        QFETCH(bool, burnerPresent);
        QFETCH(bool, configPresent);
        QFETCH(QString, named);
        VirtualBench bench;
        auto burned = plugBurnedMouse(bench);
        Dialog d(false, true, 4);
        // An empty burner body means prepareBurn writes no script; each row then adds its own
        // burner, or none.
        QVERIFY(d.prepareBurn("robin", QByteArray(), configPresent));
        const QString burner = d.appPath("Update/Local/Corvo/BuringFW");
        if (burnerPresent)
            QVERIFY(writeRaw(burner, "#!/bin/sh\ntouch ran.txt\n")); // not executable
        if (!configPresent)
            QVERIFY(writeScript(burner, kNotingBurner));

        QSignalSpy told(&d.dialog, &UpdateMouseDialog::sig_ShowWarningDialogWithMessage);
        d.clickUpdate();

        // The user is told which file is missing, not asked to replug a mouse nothing reached.
        QTRY_COMPARE(told.size(), 1);
        QVERIFY(d.warnings.isEmpty());
        QCOMPARE(told[0].at(0).toInt(), int(Warning_FirmwareUpdateFailed));
        // The message is a fixed prefix followed by the missing file's path.
        QCOMPARE(told[0].at(1).toString(), QStringLiteral("未找到可用的固件文件:\n") + named);
        // The main window is given back (hide false), the dialog is unlocked and still open, and
        // nothing was reloaded, run or written to the mouse.
        QCOMPARE(d.hide.size(), 2);
        QCOMPARE(d.hide[1].at(0).toBool(), false);
        QVERIFY(!d.locked());
        QVERIFY(d.dialog.isVisible());
        QVERIFY(d.reload.isEmpty());
        QVERIFY(!QFile::exists(d.appPath("Update/Local/Corvo/ran.txt")));
        QVERIFY(burned->log().isEmpty());
    }

    // The burner script waits for go.txt, so the test can unplug the burned mouse while the burn
    // is still running.
    void burnedMouseThatVanishesGetsNoWrite()
    {
        VirtualBench bench;
        auto burned = plugBurnedMouse(bench);
        Dialog d(false, true, 3);
        // The burner takes its time; the mouse is pulled out while it runs.
        QVERIFY(d.prepareBurn("wren", "touch started.txt; while [ ! -e go.txt ]; do sleep 0.05; done\n"));
        d.clickUpdate();
        // started.txt shows that the burner is running before the mouse is pulled out.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(d.appPath("Update/Local/Corvo/started.txt")), 30000);
        QVERIFY(bench.backend.unplug(burned));
        QVERIFY(writeRaw(d.appPath("Update/Local/Corvo/go.txt"), "go"));
        QTRY_VERIFY_WITH_TIMEOUT(!d.dialog.isVisible(), 30000);
        QVERIFY(burned->log().isEmpty());
        // Without the mouse no id is written, but the reload still happens once and no warning is
        // raised.
        QCOMPARE(d.reload.size(), 1);
        QVERIFY(d.warnings.isEmpty());
    }

    // For the osprey (type 8) with cloud files, setting version 3 opens the updater under
    // Update/Clouds/osprey straight away and shows the version as 0.0.3. The dialog locks, shows a
    // 20-second countdown that ticks within 10 seconds, and closes itself within 60 seconds.
    void varenUpdaterOpensAndTheDialogClosesItself()
    {
        UrlRecorder urls;
        Dialog d(false, false, 8);
        d.dialog.setFirmwareVersion(QStringLiteral("3")); // the osprey needing it starts at once
        QCOMPARE(d.label("versionLabel")->text(), QStringLiteral("0.0.3"));
        QCOMPARE(urls.opened, QStringList{QUrl::fromLocalFile(d.appPath("Update/Clouds/osprey/TovikUpdataOnce.exe")).toString()});
        QVERIFY(d.locked());
        QVERIFY(d.label("timeLabel")->isVisible());
        QCOMPARE(d.label("timeLabel")->text(), QStringLiteral("20s"));
        QVERIFY(d.label("closeWidgetLabel")->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(d.label("timeLabel")->text(), QStringLiteral("19s"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!d.dialog.isVisible(), 60000);
    }

    // For type 12 with local files, version 3 opens nothing. The click shows UpdaterInstructions,
    // and only that warning's OK opens the updater under Update/Local/stork.
    void varenOtherVersionWaitsForInstructions()
    {
        UrlRecorder urls;
        Dialog d(false, true, 12);
        d.dialog.setFirmwareVersion(QStringLiteral("3"));
        QVERIFY(urls.opened.isEmpty());
        d.clickUpdate();
        QCOMPARE(d.warnings.size(), 1);
        QCOMPARE(d.warnings[0].at(0).toInt(), int(Warning_UpdaterInstructions));
        d.dialog.slot_runUpdateExe(); // the OK of the instructions
        QCOMPARE(urls.opened, QStringList{QUrl::fromLocalFile(d.appPath("Update/Local/stork/TovikUpdataOnce.exe")).toString()});
    }
};

QTEST_MAIN(TestUpdateMouseDialog)
#include "tst_UpdateMouseDialog.moc"
