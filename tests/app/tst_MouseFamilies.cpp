// Every mouse family the program supports, the whole way through the main window: the mouse
// is plugged, found by the presence check, opened by the device controller, and each page
// changes it; the receiver's pairing and battery; a mouse coming back from a firmware update
// over its boot loader; and the built program finding each family by the variable that names
// its virtual devices.

#include "CorvoProgram.h"
#include "MouseMemory.h"
#include "WarningWatcher.h"
#include "WindowFixture.h"
#include "../pages/WidgetDriving.h"

#include "app/ApplicationSeams.h"
#include "app/MainWindow.h"
#include "app/StartUp.h"
#include "shell/DeviceInexistenceWidget.h"
#include "shell/LoadMessageDialog.h"
#include "common/FileTestSupport.h"
#include "common/FirmwareImage.h"
#include "pages/dpi/CPIForm.h"
#include "pages/dpi/CPIPage.h"
#include "pages/lighting/LightMain.h"
#include "pages/lighting/LightOperator.h"
#include "pages/lighting/SpareColorWidget.h"
#include "pages/main/MainSettingWidget.h"
#include "pages/navigation/NavigationButton.h"
#include "pages/oled/DrawBorderWidget.h"
#include "pages/oled/DrawDialog.h"
#include "style/StyleSheetHelpers.h"
#include "platform/hid/Hid.h"
#include "platform/hid/virtual/VirtualHidBackend.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int kLongWaitMs = 30000;

// The colour of the fifth preset of the lighting page.
const QColor kPresetColor(QStringLiteral("#0299be"));

// The values of the levels switched on, first to last; a mouse keeps 0 for a level it skips.
QList<int> enabledLevels(const MouseCommonStruct &record)
{
    QList<int> levels;
    for (int level = 0; level < record.dpi.number; ++level) {
        if (record.dpi.enable[level] && record.dpi.value[level] != 0)
            levels << record.dpi.value[level];
    }
    return levels;
}

// Counts the times a widget is hidden.
struct OverlayHides : QObject
{
    explicit OverlayHides(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

class TestMouseFamilies : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fx;

    template <class T>
    static T *child(QWidget &parent, const char *name)
    {
        return parent.findChild<T *>(QLatin1String(name));
    }
    static CPIForm *dpiRow(MainWindow &window, int level)
    {
        return child<MainSettingWidget>(window, "MainSettingPage")
            ->cpiPage()
            ->findChildren<CPIForm *>(QString(), Qt::FindDirectChildrenOnly)
            .at(level);
    }
    static void clickNavigation(MainWindow &window, NavigationNumber page)
    {
        for (NavigationButton *button : window.findChildren<NavigationButton *>()) {
            if (button->navigationNumber() == page)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    static QList<int> shownLevels(MainWindow &window, int count)
    {
        QList<int> shown;
        for (int level = 0; level < count; ++level)
            shown << dpiRow(window, level)->cpiValue();
        return shown;
    }
    static bool settled(MainWindow &window)
    {
        return !window.loadingOverlay()->isVisible();
    }
    // The window after the mouse was found and opened, the user kept the settings the mouse
    // holds (a new user has no configuration of them yet) and the controller is idle again.
    static bool waitUntilOpened(MainWindow &window, const WarningWatcher &watcher)
    {
        return QTest::qWaitFor(
            [&] {
                return window.currentPage() == int(NavigationMainSetting)
                       && watcher.seen().contains(Warning_MouseConfigDiffers) && settled(window);
            },
            kLongWaitMs);
    }
    static MouseCommonStruct selectedFile()
    {
        MouseConfigControl *configs = MouseConfigControl::instance();
        return JsonHandle::getMouseCommonStruct(configs->getMouseType(), configs->getSelectConfigId());
    }

private slots:
    void initTestCase()
    {
        WindowFixture::prepareProgram();
    }

    void init()
    {
        m_fx = std::make_unique<WindowFixture>();
        QVERIFY(m_fx->isValid());
    }
    void cleanup() { m_fx.reset(); }

    void everyFamilyIsFoundOpenedAndChangedFromItsPages_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("pid");
        QTest::addColumn<bool>("wireless");
        QTest::newRow("varen mouse with a screen") << "osprey" << 8 << 0x4122u << false;
        QTest::newRow("tovik mouse on its cable") << "falcon" << 9 << 0x4130u << false;
        QTest::newRow("tovik mouse through its receiver") << "falcon-receiver" << 9 << 0x1804u << true;
        QTest::newRow("tovik mouse with a picture screen") << "kestrel" << 17 << 0x4138u << false;
    }
    void everyFamilyIsFoundOpenedAndChangedFromItsPages()
    {
        QFETCH(QString, device);
        QFETCH(int, type);
        QFETCH(uint, pid);
        QFETCH(bool, wireless);
        MainWindow window;
        window.show();
        // A new user has no configuration yet: the mouse's own settings are kept ("保留").
        WarningWatcher watcher(&window, WarningWatcher::click("OkButton"));
        const auto mouse = m_fx->bus().plug(device);
        QVERIFY(mouse);

        QVERIFY(waitUntilOpened(window, watcher));
        QCOMPARE(window.currentProductId(), USHORT(pid));
        QCOMPARE(MouseConfigControl::instance()->getMouseType(), type);
        QVERIFY(!window.deviceInexistenceWidget()->isVisible());
        QCOMPARE(child<QWidget>(window, "BattaryButton")->isVisibleTo(&window), wireless);

        // The main settings page shows the levels the mouse holds, not the model's defaults.
        const QList<int> held = enabledLevels(MouseMemory::profile(mouse, type));
        QVERIFY(!held.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(shownLevels(window, held.size()), held, kLongWaitMs);
        QList<int> defaults;
        for (int level = 0; level < held.size(); ++level)
            defaults << getDefaultDPIValueByMouseType(type, level);
        QVERIFY2(held != defaults, "the virtual mouse must hold other levels than the model's defaults");

        // A DPI step lands in the mouse and in the selected configuration.
        USpinBox *first = dpiRow(window, 0)->findChild<USpinBox *>();
        const int oldValue = first->spinBoxValue();
        clickStep(first, true);
        const int newValue = first->spinBoxValue();
        QVERIFY(newValue > oldValue);
        QTRY_COMPARE_WITH_TIMEOUT(int(MouseMemory::profile(mouse, type).dpi.value[0]), newValue, kLongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), kLongWaitMs);
        // Saved once the mouse has it, which a loaded machine can leave for a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(int(selectedFile().dpi.value[0]), newValue, kLongWaitMs);

        // A preset colour confirmed on the lighting page lights the mouse's logo.
        clickNavigation(window, NavigationLight);
        QCOMPARE(window.currentPage(), int(NavigationLight));
        auto *panel = child<LightOperator>(window, "widget_operater");
        QVERIFY(panel);
        QTest::mouseClick(child<SpareColorWidget>(*panel, "widget_spareColor")->findChildren<QPushButton *>().at(4),
                          Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*panel, "pushButton_comfirm"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(MouseMemory::profile(mouse, type).logoLight.red), kPresetColor.red(),
                                  kLongWaitMs);
        const MCLightStruct logo = MouseMemory::profile(mouse, type).logoLight;
        QCOMPARE(QColor(logo.red, logo.green, logo.blue), kPresetColor);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), kLongWaitMs);

        // A picture drawn on the OLED sub-page and applied reaches the mouse's screen memory.
        clickNavigation(window, NavigationMainSetting);
        auto *mainPage = child<MainSettingWidget>(window, "MainSettingPage");
        auto *oledButton = child<QPushButton>(*mainPage, "OLEDButton");
        QVERIFY(oledButton->isVisible());
        QTest::mouseClick(oledButton, Qt::LeftButton);
        DrawDialog *draw = mainPage->drawPage();
        QVERIFY(draw->isVisible());
        const QByteArray picturesBefore = MouseMemory::pictures(mouse);
        QTest::mouseClick(child<QPushButton>(*draw, "Brush_Button"), Qt::LeftButton);
        dragThrough(draw->findChild<DrawBorderWidget *>(), {QPoint(20, 20), QPoint(200, 20), QPoint(200, 40)});
        QTest::mouseClick(child<QPushButton>(*draw, "DrawOkButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(MouseMemory::pictures(mouse) != picturesBefore, kLongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), kLongWaitMs);
        const QString configNumber = QString::number(MouseConfigControl::instance()->getSelectConfigId());
        QVERIFY(QFileInfo::exists(currentPicturePath(type, configNumber)));

        QCOMPARE(watcher.seen(), QList<int>{Warning_MouseConfigDiffers});
    }

    // "不保留" loads the program's default configuration into the mouse; plugged in again,
    // the mouse holds what the selected configuration holds and is opened without asking.
    void mouseLoadedWithTheDefaultConfigurationMatchesItWhenPluggedAgain_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("corvo") << "plover";
        QTest::newRow("varen") << "osprey";
        QTest::newRow("tovik on its cable") << "falcon";
        QTest::newRow("tovik through its receiver") << "falcon-receiver";
        QTest::newRow("tovik with a picture screen") << "kestrel";
    }
    void mouseLoadedWithTheDefaultConfigurationMatchesItWhenPluggedAgain()
    {
        QFETCH(QString, device);
        MainWindow window;
        window.show();
        // "不保留" once the reading's overlay has gone, so that the next time it goes is when
        // the load's overlay ends.
        OverlayHides hides(window.loadingOverlay());
        int hidesAtAnswer = -1;
        QTimer answer;
        WarningWatcher watcher(&window, [&](WarningDialog *dialog) {
            if (hidesAtAnswer >= 0) {
                dialog->close();
                return;
            }
            QObject::connect(&answer, &QTimer::timeout, dialog, [&, dialog] {
                if (settled(window) && hidesAtAnswer < 0) {
                    hidesAtAnswer = hides.count;
                    WarningWatcher::click("Cancle_Button")(dialog);
                }
            });
            answer.start(20);
        });
        const auto mouse = m_fx->bus().plug(device);
        QVERIFY(mouse);
        QTRY_VERIFY_WITH_TIMEOUT(hidesAtAnswer >= 0 && hides.count > hidesAtAnswer && settled(window), kLongWaitMs);
        QCOMPARE(watcher.seen(), QList<int>{Warning_MouseConfigDiffers});
        QCOMPARE(window.currentPage(), int(NavigationMainSetting));
        const int arrivals = window.arrivalCount();

        QVERIFY(m_fx->bus().unplug(mouse));
        QTRY_VERIFY_WITH_TIMEOUT(window.deviceInexistenceWidget()->isVisible(), kLongWaitMs);
        m_fx->bus().plug(mouse);
        QTRY_VERIFY_WITH_TIMEOUT(window.arrivalCount() > arrivals && !window.deviceInexistenceWidget()->isVisible()
                                     && settled(window),
                                 kLongWaitMs);
        // The comparison's warning is asked for before the open's result hides the overlay.
        QCOMPARE(watcher.seen(), QList<int>{Warning_MouseConfigDiffers});
    }

    // A receiver whose mouse is not paired: the mouse does not answer, the wake-up warning's
    // link leads to the pairing page, whose steps pair the receiver; the mouse is then opened
    // anew, and its battery shows in the top bar, is asked for again while the receiver stays
    // and no longer once it is gone.
    void receiverIsPairedFromItsPageAndShowsTheBattery()
    {
        MainWindow window;
        window.show();
        WarningWatcher watcher(&window, [](WarningDialog *dialog) {
            // The user wakes the mouse in vain and follows the link to pair again.
            if (dialog->warningType() == Warning_MouseCommunicationFailed)
                QTest::mouseClick(dialog->findChild<QPushButton *>("WakeUpMouseFailePushButton"), Qt::LeftButton);
            WarningWatcher::click("OkButton")(dialog);
        });
        const auto receiver =
            std::static_pointer_cast<VirtualTovikReceiver>(m_fx->bus().plug(QStringLiteral("falcon-receiver:unpaired")));
        QVERIFY(receiver && !receiver->pairedMouse());

        QTRY_COMPARE_WITH_TIMEOUT(window.currentPage(), int(NavigationMatchCode), kLongWaitMs);
        QCOMPARE(watcher.seen(), QList<int>{Warning_MouseCommunicationFailed});
        QVERIFY(!child<QWidget>(window, "navigationWidget")->isVisible());
        auto *steps = child<QStackedWidget>(window, "stackedWidget_Code");
        QCOMPARE(steps->currentWidget()->objectName(), QStringLiteral("page_code_1"));

        // While pairing, the time for an ask passes without one.
        QSignalSpy asks(&window, &MainWindow::sig_GetBatteryPower);
        QVERIFY(QMetaObject::invokeMethod(window.batteryTimer(), "timeout"));
        QCOMPARE(asks.count(), 0);
        QVERIFY(window.batteryTimer()->isActive());

        // "配对"; the mouse's three buttons are pressed for the user a second later.
        QTest::mouseClick(child<QPushButton>(window, "pushButton_code"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(steps->currentWidget()->objectName(), QStringLiteral("page_code_2"), kLongWaitMs);
        QCOMPARE(receiver->pairingAddress().size(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(watcher.seen().contains(Warning_PairingSucceeded), kLongWaitMs);
        QCOMPARE(receiver->workMode(), VirtualTovikReceiver::WorkModeNormal);
        const auto mouse = receiver->pairedMouse();
        QVERIFY(mouse);
        QCOMPARE(window.arrivalCount(), 2);
        QVERIFY(waitUntilOpened(window, watcher));
        QVERIFY(child<QWidget>(window, "navigationWidget")->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(shownLevels(window, 1), enabledLevels(MouseMemory::profile(receiver, 9)).mid(0, 1),
                                  kLongWaitMs);

        auto *battery = child<QLabel>(window, "BatteryLabel");
        auto *batteryIcon = child<QWidget>(window, "BattaryButton");
        QVERIFY(batteryIcon->isVisibleTo(&window));
        QTRY_COMPARE_WITH_TIMEOUT(battery->text(), QStringLiteral("100%"), kLongWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.batteryTimer()->interval(), 60000, kLongWaitMs);
        QVERIFY(window.batteryTimer()->isActive());
        // The steady asks: a lower reading, then one that cannot be had.
        mouse->setBatteryRaw(646); // 76 %
        QVERIFY(QMetaObject::invokeMethod(window.batteryTimer(), "timeout"));
        QTRY_COMPARE_WITH_TIMEOUT(battery->text(), QStringLiteral("76%"), kLongWaitMs);
        mouse->setFault(VirtualFault::CommandFailed);
        QVERIFY(QMetaObject::invokeMethod(window.batteryTimer(), "timeout"));
        QTRY_VERIFY_WITH_TIMEOUT(battery->text().isEmpty(), kLongWaitMs);
        QCOMPARE(batteryIcon->styleSheet(), getBatteryStyleSheet(0));
        mouse->clearFaults();

        // Unplugged: no more asking.
        QVERIFY(m_fx->bus().unplug(receiver));
        QTRY_VERIFY_WITH_TIMEOUT(window.deviceInexistenceWidget()->isVisible(), kLongWaitMs);
        QVERIFY(!window.batteryTimer()->isActive());
    }

    void wiredMouseIsNotAskedForItsBattery()
    {
        MainWindow window;
        window.show();
        WarningWatcher watcher(&window, WarningWatcher::click("OkButton"));
        QSignalSpy asks(&window, &MainWindow::sig_GetBatteryPower);
        m_fx->bus().plug(QStringLiteral("falcon"));
        QVERIFY(waitUntilOpened(window, watcher));
        QCOMPARE(asks.count(), 0);
        QVERIFY(!window.batteryTimer()->isActive());
        QVERIFY(!child<QWidget>(window, "BattaryButton")->isVisibleTo(&window));
    }

    // A mouse found in its boot loader is updated at once; when the new firmware runs, the
    // mouse is found again on its cable and opened.
    void mouseIsFoundAgainAfterUpdateOverItsBootLoader()
    {
        const QString file = m_fx->appDir().filePath(QStringLiteral("Update/Local/kestrel/Nuc123.bin"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(writeRaw(file, firmwareImage(700, 0x61)));
        MainWindow window;
        window.show();
        WarningWatcher watcher(&window, WarningWatcher::click("OkButton"), WarningWatcher::UpdateDialogs::LetRun);
        QVERIFY(m_fx->bus().plug(QStringLiteral("kestrel-bootloader")));

        QTRY_COMPARE_WITH_TIMEOUT(watcher.updateDialogs(), QList<int>{17}, kLongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(watcher.seen().contains(Warning_FirmwareUpdateSucceeded), kLongWaitMs);
        QVERIFY(waitUntilOpened(window, watcher));
        QCOMPARE(window.currentProductId(), USHORT(0x4138));
        QCOMPARE(MouseConfigControl::instance()->getMouseType(), 17);
        auto mouse = std::static_pointer_cast<VirtualTovikMouse>(m_fx->bus().knownDevice(QStringLiteral("kestrel")));
        QVERIFY(mouse);
        QCOMPARE(mouse->firmwareVersion(), std::uint32_t(0x61));
        QCOMPARE(window.currentFirmwareVersion(), 0x61);
    }

    // The built program, started as a user starts it with a virtual mouse named in the
    // variable: the mouse of each family is found and opened.
    void builtProgramOpensEveryFamilyNamedInItsVariable_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("opened");
        QTest::newRow("corvo") << "plover" << "openDevice plover";
        QTest::newRow("varen") << "osprey" << "openDevice osprey";
        QTest::newRow("tovik on its cable") << "falcon" << "openDevice falcon";
        QTest::newRow("tovik through its receiver") << "falcon-receiver" << "openDevice Pid 0x1804";
        QTest::newRow("receiver of an unpaired mouse") << "falcon-receiver:unpaired" << "openDevice Pid 0x1804";
        QTest::newRow("tovik with a picture screen") << "kestrel" << "openDevice kestrel";
    }
    void builtProgramOpensEveryFamilyNamedInItsVariable()
    {
        QFETCH(QString, devices);
        QFETCH(QString, opened);
        CorvoProgram program;
        QVERIFY(program.isValid());
        program.setDevices(devices);
        QVERIFY(program.start());
        QVERIFY2(program.waitForErrorLine(opened), qPrintable(program.errorOutput().right(2000)));
        QVERIFY2(program.waitForErrorLine(QStringLiteral("slot_OpenDeviceResult true")),
                 qPrintable(program.errorOutput().right(2000)));
    }
};

QTEST_MAIN(TestMouseFamilies)
#include "tst_MouseFamilies.moc"
