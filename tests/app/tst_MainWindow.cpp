// The main window as the program builds it: its state on a fresh start, device arrival
// through the presence check, the version checks against a local service, login and logout,
// page switches, the tray and the exits.

#include "WarningWatcher.h"
#include "WindowFixture.h"
#include "../pages/WidgetDriving.h"

#include "app/ApplicationSeams.h"
#include "app/MainWindow.h"
#include "app/StartUp.h"
#include "shell/DeviceInexistenceWidget.h"
#include "shell/LoadMessageDialog.h"
#include "shell/TopWidget.h"
#include "app/support/SupportWidget.h"
#include "app/support/UpdateMouseDialog.h"
#include "common/FirmwareImage.h"
#include "common/LogCapture.h"
#include "common/ProcessTestSupport.h"
#include "common/TipsSpy.h"
#include "device/controller/DCDataHandle.h"
#include "device/presence/CheckDevice.h"
#include "macro/KeySettingDialog.h"
#include "pages/dpi/CPIForm.h"
#include "pages/dpi/CPIPage.h"
#include "pages/main/MainSettingWidget.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "profile/JsonHandle.h"
#include "pages/bottom/BottomWidget.h"
#include "pages/navigation/NavigationBar.h"
#include "pages/navigation/NavigationButton.h"
#include "platform/FakeClock.h"
#include "platform/hid/Hid.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualHidBackend.h"
#include "platform/hid/virtual/VirtualTovikBootLoader.h"
#include "share/GSMWidgetTips.h"
#include "profile/NoLongerRemind.h"
#include "profile/OperateToken.h"
#include "profile/PathHelpers.h"
#include "profile/SystemIniPath.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>

#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

using Reply = TestHttpServer::Reply;

QByteArray versionReply(const QByteArray &version, int code = 0)
{
    return "{\"code\":" + QByteArray::number(code) + ",\"msg\":\"m" + QByteArray::number(code)
           + "\",\"data\":{\"version\":\"" + version + "\",\"downloadUrl\":\"http://127.0.0.1:9/new\"}}";
}

void writeSystemIni(const QMap<QString, QString> &values)
{
    QDir().mkpath(QFileInfo(systemIniPath()).absolutePath());
    QSettings ini(systemIniPath(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ini.setValue(it.key(), it.value());
}

// The program ends at once, with 0, when a worker is still busy at its end (a device step that
// hangs). In a test of the window that would end the test program as if it had passed: while
// this lives, such an end fails the test program instead.
class WorkerBusyAtTheEndFails
{
public:
    WorkerBusyAtTheEndFails() { previous() = qInstallMessageHandler(&handle); }
    ~WorkerBusyAtTheEndFails() { qInstallMessageHandler(previous()); }
    WorkerBusyAtTheEndFails(const WorkerBusyAtTheEndFails &) = delete;
    WorkerBusyAtTheEndFails &operator=(const WorkerBusyAtTheEndFails &) = delete;

private:
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("ending with a worker still busy"))) {
            std::fprintf(stderr, "FAIL! : the program ended with a worker still busy\n");
            std::fflush(stderr);
            ::_exit(1);
        }
        if (QtMessageHandler handler = previous())
            handler(type, context, message);
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fx;

    std::unique_ptr<MainWindow> makeWindow()
    {
        auto window = std::make_unique<MainWindow>();
        window->show();
        return window;
    }
    template <class T>
    static T *child(MainWindow &window, const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }
    // The event loop run as the program's runs until the program ends: its exit code, or 1 when
    // it still runs after `ms` (a refused exit leaves it running).
    static int runUntilTheProgramEnds(int ms)
    {
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        limit.start(ms);
        return QCoreApplication::exec();
    }
    // What the platform does with a window manager's close (WM_DELETE_WINDOW under X11): the
    // event goes to the window system's window, which hands it to the widget. True when the
    // window took it and closed.
    static bool sendWindowManagersClose(MainWindow &window)
    {
        QCloseEvent event;
        QCoreApplication::sendEvent(window.windowHandle(), &event);
        return event.isAccepted();
    }
    // A falcon in its boot loader with a firmware file in the local folder: the window opens
    // the update panel and the image is written at once, a good second long.
    std::shared_ptr<VirtualTovikBootLoader> startFirmwareWriteAtOnce()
    {
        const QString file = m_fx->appDir().filePath(QStringLiteral("Update/Local/falcon/Nuc123.bin"));
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !writeRaw(file, firmwareImage(24 * 1024, 0x61)))
            return nullptr;
        return std::static_pointer_cast<VirtualTovikBootLoader>(m_fx->bus().plug(QStringLiteral("falcon-bootloader")));
    }

private slots:
    void initTestCase()
    {
        WindowFixture::prepareProgram();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.001000.0731"));
    }

    void init()
    {
        m_fx = std::make_unique<WindowFixture>();
        QVERIFY(m_fx->isValid());
    }
    void cleanup() { m_fx.reset(); }

    void formHasItsWidgetsWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("stackedWidget") << "stackedWidget" << QRect(26, 113, 1150, 552);
        QTest::newRow("label") << "label" << QRect(11, 32, 14, 661);
        QTest::newRow("navigationWidget") << "navigationWidget" << QRect(51, 79, 830, 34);
        QTest::newRow("label_2") << "label_2" << QRect(11, 32, 15, 661);
        QTest::newRow("label_3") << "label_3" << QRect(1176, 36, 15, 661);
        QTest::newRow("Title_Widget") << "Title_Widget" << QRect(0, 0, 1200, 64);
        QTest::newRow("Top_Widget") << "Top_Widget" << QRect(17, 16, 1168, 48);
        QTest::newRow("mBottomWidget") << "mBottomWidget" << QRect(17, 665, 1168, 53);
        QTest::newRow("mSmartConfigView") << "mSmartConfigView" << QRect(796, 138, 342, 519);
        QTest::newRow("mTraditionConfigView") << "mTraditionConfigView" << QRect(796, 138, 342, 519);
        QTest::newRow("mTipsWidget") << "mTipsWidget" << QRect(517, 300, 165, 110);
        QTest::newRow("mIndicatorWidget") << "mIndicatorWidget" << QRect(600, 300, 60, 60);
    }
    void formHasItsWidgetsWhereTheyBelong()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto window = makeWindow();
        QWidget *widget = window->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
    }

    // The top bar's logo comes from the program's style sheet, applied as the program does.
    void topBarShowsItsLogo()
    {
        auto window = makeWindow();
        QFile style(QStringLiteral(":/qss/qss/myStyle.qss"));
        QVERIFY(style.open(QIODevice::ReadOnly));
        window->setStyleSheet(QString::fromUtf8(style.readAll()));
        auto *logo = child<QLabel>(*window, "label_topLogo");
        QVERIFY(logo && logo->isVisible());
        const QImage shown = logo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                drawn += qAlpha(shown.pixel(x, y)) > 128 ? 1 : 0;
        }
        // Mark and name cover a good part of the 74 x 22 label.
        QVERIFY2(drawn > shown.width() * shown.height() / 8, qPrintable(QString::number(drawn)));
    }

    void freshStartShowsSupportPageUnderDeviceOverlay()
    {
        auto window = makeWindow();
        QCOMPARE(window->size(), QSize(1200, 730));
        QCOMPARE(window->windowTitle(), QStringLiteral("Corvo鼠标驱动"));
        QCOMPARE(int(window->windowFlags()), 0xE801);
        auto *stack = child<QStackedWidget>(*window, "stackedWidget");
        const QStringList pages{"MainSettingPage", "LightPage", "mMacroView", "mSharePage",
                                "SupportPage",     "CloudSyncPage", "CodePage"};
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(stack->widget(i)->objectName(), pages[i]);
        QCOMPARE(window->currentPage(), int(NavigationSupport));
        QVERIFY(window->deviceInexistenceWidget()->isVisible());
        // It turns a few times before it goes, as after any short job.
        QTRY_VERIFY(!window->loadingOverlay()->isVisible());
        QVERIFY(child<QWidget>(*window, "navigationWidget")->isVisible());
        QVERIFY(!child<QWidget>(*window, "mSmartConfigView")->isVisible());
        QVERIFY(!child<QWidget>(*window, "mTraditionConfigView")->isVisible());
        QVERIFY(!window->isLoggedIn());
        QVERIFY(child<QWidget>(*window, "LoginButton")->isVisible());
        QCOMPARE(window->arrivalCount(), 0);
        QCOMPARE(window->currentFirmwareVersion(), 0);
        // The tray icon exists whether or not the platform has a tray.
        QCOMPARE(window->trayIcon()->toolTip(), QStringLiteral("Corvo鼠标驱动"));
        QCOMPARE(window->trayIcon()->contextMenu()->actions().size(), 3);
    }

    void pluggedMouseIsOpenedAndLossShowsOverlay()
    {
        auto window = makeWindow();
        QSignalSpy open(window.get(), &MainWindow::sig_OpenDevice);
        QSignalSpy dismiss(window.get(), &MainWindow::sig_DissMissAllThings);
        auto plover = m_fx->bus().plug(QStringLiteral("plover"));
        QVERIFY(plover);
        QTRY_COMPARE_WITH_TIMEOUT(open.count(), 1, 30000);
        QCOMPARE(open[0], QVariantList({0x4117u, uint(VendorIds::SupportedMice)}));
        QCOMPARE(window->arrivalCount(), 1);
        QCOMPARE(window->currentProductId(), USHORT(0x4117));

        window->needDeviceDialogHide();
        QVERIFY(m_fx->bus().unplug(plover));
        QTRY_COMPARE_WITH_TIMEOUT(dismiss.count(), 1, 30000);
        QVERIFY(window->deviceInexistenceWidget()->isVisible());
        QCOMPARE(window->currentPage(), int(NavigationSupport));

        m_fx->bus().plug(plover);
        QTRY_COMPARE_WITH_TIMEOUT(open.count(), 2, 30000);
        QCOMPARE(window->arrivalCount(), 2);
    }

    // The whole way: the plugged mouse is opened by the controller, the pages show what it
    // holds, and a DPI step on the main settings page lands in its memory and in the stored
    // configuration.
    void pluggedMouseFillsPagesAndDpiChangeReachesMouseAndFile()
    {
        auto window = makeWindow();
        // A new user has no configuration yet: the mouse's own settings are kept ("保留").
        WarningWatcher watcher(window.get(), WarningWatcher::click("OkButton"));
        auto plover = std::static_pointer_cast<VirtualCorvoMouse>(m_fx->bus().plug(QStringLiteral("plover")));
        QVERIFY(plover);
        QTRY_COMPARE_WITH_TIMEOUT(window->currentPage(), int(NavigationMainSetting), 30000);
        auto *page = child<MainSettingWidget>(*window, "MainSettingPage");
        QVERIFY(page);
        USpinBox *first = page->cpiPage()->findChildren<CPIForm *>(QString(), Qt::FindDirectChildrenOnly)
                              .at(0)
                              ->findChild<USpinBox *>();
        QTRY_VERIFY_WITH_TIMEOUT(first->spinBoxValue() > 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->loadingOverlay()->isVisible(), 30000);

        const QByteArray before = plover->dpiTable();
        const int oldValue = first->spinBoxValue();
        clickStep(first, true);
        const int newValue = first->spinBoxValue();
        QVERIFY(newValue > oldValue);
        QTRY_VERIFY_WITH_TIMEOUT(plover->dpiTable() != before, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->loadingOverlay()->isVisible(), 30000);
        MouseConfigControl *configs = MouseConfigControl::instance();
        const MouseCommonStruct stored =
            JsonHandle::getMouseCommonStruct(configs->getMouseType(), configs->getSelectConfigId());
        QCOMPARE(int(stored.dpi.value[0]), newValue);
        QCOMPARE(watcher.seen(), QList<int>{Warning_MouseConfigDiffers});
    }

    // A mouse pulled out while the controller works on it (opening it, reading or writing its
    // settings): the presence check can report it gone before the controller's result comes.
    // That late result must not show the pages of a mouse that is not there, and a failed
    // read must not ask to wake it, each "我已唤醒" failing anew with no mouse to ask: the
    // window waits for a mouse, with the exit of its device-missing overlay within reach.
    void lateResultsForAMouseThatIsGoneLeaveTheWindowWaiting()
    {
        auto window = makeWindow();
        WarningWatcher watcher(window.get(), WarningWatcher::click("OkButton"));
        auto plover = m_fx->bus().plug(QStringLiteral("plover"));
        QVERIFY(plover);
        QTRY_COMPARE_WITH_TIMEOUT(window->currentPage(), int(NavigationMainSetting), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->loadingOverlay()->isVisible(), 30000);
        QVERIFY(m_fx->bus().unplug(plover));
        QTRY_VERIFY_WITH_TIMEOUT(window->deviceInexistenceWidget()->isVisible(), 30000);

        // The controller's signals, queued before it learnt of the loss, arrive now.
        window->slot_OpenDeviceResult(true, MouseType_Plover, false);
        QVERIFY(window->deviceInexistenceWidget()->isVisible());
        QCOMPARE(window->currentPage(), int(NavigationSupport));
        const int wakeAsks = watcher.seen().count(Warning_MouseCommunicationFailed);
        QMetaObject::invokeMethod(
            window.get(), [&window] { window->slot_showWarningDialog(Warning_MouseCommunicationFailed); },
            Qt::QueuedConnection);
        QTest::qWait(2000);
        QCOMPARE(watcher.seen().count(Warning_MouseCommunicationFailed), wakeAsks);
        QVERIFY(window->deviceInexistenceWidget()->isVisible());
    }

    void arrivalsAreCounted_data()
    {
        QTest::addColumn<uint>("pid");
        QTest::addColumn<int>("earlierArrivals");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("warning");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("firmwareDialog");
        QTest::newRow("first") << 0x4117u << 0 << true << -1 << 1 << false;
        QTest::newRow("fifth") << 0x4117u << 4 << true << -1 << 5 << false;
        QTest::newRow("sixth asks for a restart") << 0x4117u << 5 << false << int(Warning_RestartDriver) << 6 << false;
        QTest::newRow("seventh too") << 0x4219u << 6 << false << int(Warning_RestartDriver) << 7 << false;
        QTest::newRow("boot loader opens the update") << 0x3000u << 0 << false << -1 << 0 << true;
        QTest::newRow("varen boot device opens the update") << 0x1022u << 0 << false << -1 << 0 << true;
    }
    void arrivalsAreCounted()
    {
        QFETCH(uint, pid);
        QFETCH(int, earlierArrivals);
        QFETCH(bool, opened);
        QFETCH(int, warning);
        QFETCH(int, count);
        QFETCH(bool, firmwareDialog);
        auto window = makeWindow();
        WarningWatcher watcher(window.get());
        for (int i = 0; i < earlierArrivals; ++i)
            window->slot_WarningDeviceNotInsert(true, 0x4117, VendorIds::SupportedMice);
        const int earlierWarnings = watcher.seen().size();
        QSignalSpy open(window.get(), &MainWindow::sig_OpenDevice);
        window->slot_WarningDeviceNotInsert(true, pid, VendorIds::SupportedMice);
        QCOMPARE(open.count(), opened ? 1 : 0);
        QCOMPARE(window->arrivalCount(), count);
        QCOMPARE(watcher.seen().mid(earlierWarnings), warning < 0 ? QList<int>() : QList<int>{warning});
        QCOMPARE(watcher.updateDialogs().size(), firmwareDialog ? 1 : 0);
        if (warning == Warning_RestartDriver)
            QVERIFY(!window->deviceInexistenceWidget()->isVisible());
    }

    // A restarter left running is ended once the window is on screen, not before it shows.
    void leftoverRestarterEndsOnceTheWindowIsPainted()
    {
        QTemporaryDir bin;
        Sleeper restarter(bin.path(), QStringLiteral("Baskel"));
        QVERIFY(restarter.start());
        auto window = std::make_unique<MainWindow>();
        QCOMPARE(restarter.process().state(), QProcess::Running);
        window->show();
        QTRY_COMPARE(restarter.process().state(), QProcess::NotRunning);
    }

    void varenBootDeviceCountsWhileItsUpdaterRuns()
    {
        QTemporaryDir bin;
        Sleeper updater(bin.path(), QStringLiteral("TovikUpdataOnce"));
        QVERIFY(updater.start());
        auto window = makeWindow();
        QSignalSpy open(window.get(), &MainWindow::sig_OpenDevice);
        window->slot_WarningDeviceNotInsert(true, 0x1022, VendorIds::VarenBootVendor);
        QCOMPARE(open.count(), 1);
        QCOMPARE(window->arrivalCount(), 1);
    }

    void firmwareFloorOfOpenedModel_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("warned");
        QTest::newRow("plover below") << 2 << 516 << true;
        QTest::newRow("plover at floor") << 2 << 517 << false;
        QTest::newRow("lark below") << 5 << 263 << true;
        QTest::newRow("finch at floor") << 6 << 264 << false;
        QTest::newRow("osprey not checked") << 8 << 1 << false;
    }
    void firmwareFloorOfOpenedModel()
    {
        QFETCH(int, mouseType);
        QFETCH(int, version);
        QFETCH(bool, warned);
        auto window = makeWindow();
        MouseConfigControl::instance()->setMouseType(MouseType(mouseType));
        WarningWatcher watcher(window.get());
        window->slot_GetCurrentFirmVersion(version);
        QCOMPARE(window->currentFirmwareVersion(), version);
        QCOMPARE(watcher.seen(), warned ? QList<int>{Warning_FirmwareTooOld} : QList<int>());
        window->needDeviceDialogShow();
        QCOMPARE(window->currentFirmwareVersion(), 0);
    }

    void softwareCheckOutcomes_data()
    {
        QTest::addColumn<bool>("askedByUser");
        QTest::addColumn<bool>("noLongerRemind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("warning");
        QTest::addColumn<QString>("downloadUrl");
        const QString url = QStringLiteral("http://127.0.0.1:9/new");
        QTest::newRow("asked, same") << true << false << versionReply("1.0.001000.0731") << 53 << "";
        QTest::newRow("asked, empty version") << true << false << versionReply("") << 53 << "";
        QTest::newRow("asked, newer") << true << false << versionReply("1.0.002000.0101") << 52 << url;
        QTest::newRow("asked, older still offered") << true << false << versionReply("0.9") << 52 << url;
        QTest::newRow("asked, reminders off") << true << true << versionReply("2.0") << 52 << url;
        QTest::newRow("asked, refused") << true << false << versionReply("2.0", 7) << 54 << "";
        QTest::newRow("asked, not json") << true << false << QByteArray("<html>") << 54 << "";
        QTest::newRow("automatic, same") << false << false << versionReply("1.0.001000.0731") << -1 << "";
        QTest::newRow("automatic, newer") << false << false << versionReply("2.0") << 1 << url;
        QTest::newRow("automatic, reminders off") << false << true << versionReply("2.0") << -1 << "";
        QTest::newRow("automatic, refused") << false << false << versionReply("2.0", 7) << -1 << "";
    }
    void softwareCheckOutcomes()
    {
        QFETCH(bool, askedByUser);
        QFETCH(bool, noLongerRemind);
        QFETCH(QByteArray, body);
        QFETCH(int, warning);
        QFETCH(QString, downloadUrl);
        if (noLongerRemind)
            setNoLongerRemind();
        m_fx->server().setReply("/v1/driver/version", Reply::raw(200, body, "application/json"));
        auto window = makeWindow();
        WarningWatcher watcher(window.get());
        LogCapture log;
        auto *checkButton = child<QPushButton>(*window, "CheckSoftwareUpdateButton");
        QVERIFY(checkButton);
        if (askedByUser) {
            // The support page locks its button until the window has the answer.
            QTest::mouseClick(checkButton, Qt::LeftButton);
            QVERIFY(!checkButton->isEnabled());
        } else {
            emit window->sig_CheckLastSoftwareVersion(QStringLiteral("v"));
        }
        // The last of the five trace lines of the answer.
        QTRY_VERIFY_WITH_TIMEOUT(!log.matching("Software slot_LastVersionRet 1.0.001000.0731").isEmpty(), 30000);
        QVERIFY(checkButton->isEnabled());
        const auto asked = m_fx->server().requestsTo("/v1/driver/version");
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.last().body, QByteArray("{\"versionType\":\"v-software\"}"));
        QCOMPARE(watcher.seen(), warning < 0 ? QList<int>() : QList<int>{warning});
        QCOMPARE(window->downloadUrl(), downloadUrl);
    }

    void presenceReportClearsAskedFlag()
    {
        m_fx->server().setReply("/v1/driver/version", Reply::json(versionReply("1.0.001000.0731")));
        auto window = makeWindow();
        WarningWatcher watcher(window.get());
        LogCapture log;
        window->slot_SoftwareUpdateArrowsBySupprotWidget();
        window->slot_WarningDeviceNotInsert(false, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!log.matching("Software slot_LastVersionRet 1.0.001000.0731").isEmpty(), 30000);
        QCOMPARE(watcher.seen(), QList<int>());
    }

    void storedTokenDecidesLoginState_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("nickName");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no token") << "" << "" << false << "";
        QTest::newRow("10 characters") << "0123456789" << "nick" << false << "";
        QTest::newRow("11 characters") << "0123456789a" << "nick" << true << "nick";
        QTest::newRow("7-character name whole") << "0123456789ab" << "七个字的名字x" << true << "七个字的名字x";
        QTest::newRow("8-character name cut") << "0123456789ab" << "abcdefgh" << true << "abcdefg...";
    }
    void storedTokenDecidesLoginState()
    {
        QFETCH(QString, token);
        QFETCH(QString, nickName);
        QFETCH(bool, loggedIn);
        QFETCH(QString, shown);
        if (!token.isEmpty()) {
            OperateToken store;
            store.SetToken(token);
            store.SetNickName(nickName);
        }
        auto window = makeWindow();
        QCOMPARE(window->isLoggedIn(), loggedIn);
        QCOMPARE(MouseConfigControl::instance()->getLoginState(), loggedIn);
        QCOMPARE(child<QWidget>(*window, "LoginButton")->isVisible(), !loggedIn);
        QCOMPARE(child<QLabel>(*window, "NameLabel")->isVisible(), loggedIn);
        if (loggedIn) {
            QCOMPARE(child<QLabel>(*window, "NameLabel")->text(), shown);
            QCOMPARE(child<QLineEdit>(*window, "UserNameLineEdit")->text(), shown);
            // The personal centre asks whether an archive is stored once the window is up.
            QTRY_VERIFY_WITH_TIMEOUT(!m_fx->server().requestsTo("/v1/driver/macro/config/get").isEmpty(), 30000);
        }
    }

    void logoutRemovesOnlyTheAccount()
    {
        {
            OperateToken store;
            store.SetToken(QStringLiteral("a-token-long-enough"));
            store.SetEmail(QStringLiteral("u@example.org"));
            store.SetNickName(QStringLiteral("user"));
        }
        writeSystemIni({{"PATH/mid_app_path", "/usr/bin/true"}, {"SET/Mid_key", "macro-3-key"}});
        auto window = makeWindow();
        QVERIFY(window->isLoggedIn());
        window->slot_NavigationButtonBePressed(NavigationLight);
        auto *oldPassword = child<QLineEdit>(*window, "OldPasswordLineEdit");
        QVERIFY(oldPassword);
        oldPassword->setText(QStringLiteral("secret-1"));

        // The user confirms the logout warning.
        WarningWatcher watcher(window.get(), WarningWatcher::click("OkButton"));
        window->slot_showWarningDialog(Warning_Logout);
        QCOMPARE(watcher.seen(), QList<int>{Warning_Logout});

        QVERIFY(!window->isLoggedIn());
        QVERIFY(!MouseConfigControl::instance()->getLoginState());
        QVERIFY(child<QWidget>(*window, "LoginButton")->isVisible());
        QCOMPARE(window->currentPage(), int(NavigationMainSetting));
        QVERIFY(oldPassword->text().isEmpty());
        OperateToken store;
        QCOMPARE(store.GetToken(), QStringLiteral("NULL"));
        QCOMPARE(store.GetEmail(), QStringLiteral("NULL"));
        QCOMPARE(store.GetNickName(), QStringLiteral("NULL"));
        QSettings ini(systemIniPath(), QSettings::IniFormat);
        QCOMPARE(ini.value("PATH/mid_app_path").toString(), QStringLiteral("/usr/bin/true"));
        QCOMPARE(ini.value("SET/Mid_key").toString(), QStringLiteral("macro-3-key"));
        QVERIFY(!ini.childGroups().contains("INFO"));
    }

    // The support page asks for the update dialog: it opens on the model with the version of
    // the opened mouse, the overlay's message panel out of the way while it is up.
    void supportPageOpensFirmwareDialog()
    {
        auto window = makeWindow();
        MouseConfigControl::instance()->setMouseType(MouseType(2));
        window->slot_GetCurrentFirmVersion(528);
        QString shownVersion;
        int shownModel = -1;
        bool panelHidden = false;
        QTimer look;
        connect(&look, &QTimer::timeout, window.get(), [&] {
            for (UpdateMouseDialog *dialog : window->findChildren<UpdateMouseDialog *>()) {
                if (!dialog->isVisible())
                    continue;
                shownVersion = dialog->findChild<QLabel *>(QStringLiteral("versionLabel"))->text();
                shownModel = dialog->mouseType();
                panelHidden = !window->deviceInexistenceWidget()->findChild<QWidget *>(QStringLiteral("WarningWidget"))
                                   ->isVisibleTo(window->deviceInexistenceWidget());
                dialog->close();
            }
        });
        look.start(20);
        emit child<SupportWidget>(*window, "SupportPage")->sig_ShowUpdateWidget(false, true, 2, false);
        QCOMPARE(shownModel, 2);
        QCOMPARE(shownVersion, QStringLiteral("0.0.528"));
        QVERIFY(panelHidden);
        QVERIFY(window->deviceInexistenceWidget()->findChild<QWidget *>(QStringLiteral("WarningWidget"))
                    ->isVisibleTo(window->deviceInexistenceWidget()));
    }

    // A mouse in its boot loader opens the firmware dialog, which updates it at once from the
    // local folder; with no file there the user is told which file is missing, not to replug.
    void bootLoaderWithoutFirmwareFileNamesTheMissingFile()
    {
        LogCapture log;
        auto window = makeWindow();
        QString shownText;
        WarningWatcher watcher(window.get(), [&](WarningDialog *dialog) {
            shownText = dialog->findChild<QTextEdit *>(QStringLiteral("WarningTextEdit"))->toPlainText();
            dialog->close();
        });
        // The warning comes before the dialog's own loop: close the dialog whenever it shows.
        QTimer closer;
        connect(&closer, &QTimer::timeout, window.get(), [&] {
            if (watcher.seen().isEmpty())
                return;
            for (UpdateMouseDialog *dialog : window->findChildren<UpdateMouseDialog *>())
                dialog->close();
        });
        closer.start(20);
        m_fx->bus().plug(QStringLiteral("falcon-bootloader"));
        QTRY_COMPARE_WITH_TIMEOUT(watcher.updateDialogs(), QList<int>{MouseType_Falcon}, 30000);
        QTRY_VERIFY(!watcher.seen().isEmpty());
        QTest::qWait(300); // room for an update the controller should not have started
        const QString place = "Update/Local/" + getMouseModelName(MouseType_Falcon) + "/Nuc123.bin";
        QCOMPARE(watcher.seen(), QList<int>{Warning_FirmwareUpdateFailed});
        QVERIFY2(shownText.contains(QDir::toNativeSeparators(place)), qPrintable(shownText));
        // The log keeps the whole path.
        QVERIFY(!log.matching(getAppDirPath() + "/" + place).isEmpty());
    }

    void personalCentreNeedsLogin()
    {
        auto window = makeWindow();
        NavigationButton *light = nullptr;
        NavigationButton *personal = nullptr;
        for (NavigationButton *button : window->findChildren<NavigationButton *>()) {
            if (button->navigationNumber() == NavigationLight)
                light = button;
            if (button->navigationNumber() == NavigationPersonalCenter)
                personal = button;
        }
        QVERIFY(light && personal);
        QTest::mouseClick(light, Qt::LeftButton);
        QCOMPARE(window->currentPage(), int(NavigationLight));
        WarningWatcher watcher(window.get());
        QTest::mouseClick(personal, Qt::LeftButton);
        QCOMPARE(watcher.seen(), QList<int>{Warning_LoginNeeded});
        QCOMPARE(window->currentPage(), int(NavigationLight));
    }

    void pairingEntryAndLossOfDevice()
    {
        auto window = makeWindow();
        QSignalSpy stop(window.get(), &MainWindow::sig_stopCode);
        window->slot_GoToMatchCodePage();
        QCOMPARE(window->currentPage(), int(NavigationMatchCode));
        QVERIFY(!child<QWidget>(*window, "navigationWidget")->isVisible());
        window->slot_WarningDeviceNotInsert(false, 0, 0);
        QCOMPARE(stop.count(), 1);
        QCOMPARE(window->currentPage(), int(NavigationSupport));
        QVERIFY(child<QWidget>(*window, "navigationWidget")->isVisible());
    }

    // A receiver whose mouse sleeps asks to be woken before its opening has ended. Followed to
    // the pairing page, the warning's link starts a pairing that the opening's result, arriving
    // late on a busy machine, must leave alone.
    void openingResultArrivingOnThePairingPageLeavesThePairing()
    {
        auto window = makeWindow();
        WarningWatcher watcher(window.get(), WarningWatcher::click("OkButton"));
        QVERIFY(m_fx->bus().plug(QStringLiteral("falcon-receiver:unpaired")));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.seen().contains(Warning_MouseCommunicationFailed), 30000);
        window->slot_GoToMatchCodePage();
        QSignalSpy stop(window.get(), &MainWindow::sig_stopCode);

        window->slot_OpenDeviceResult(true, MouseType_Falcon, true);
        QCOMPARE(window->currentPage(), int(NavigationMatchCode));
        QVERIFY(!child<QWidget>(*window, "navigationWidget")->isVisible());
        QCOMPARE(stop.count(), 0);
    }

    void pairingStartAndStopFromItsPage()
    {
        auto window = makeWindow();
        QSignalSpy start(window.get(), &MainWindow::sig_startCode);
        QSignalSpy stop(window.get(), &MainWindow::sig_stopCode);
        window->slot_GoToMatchCodePage();
        QTest::mouseClick(child<QPushButton>(*window, "pushButton_code"), Qt::LeftButton);
        QCOMPARE(start.count(), 1);
        QTest::mouseClick(child<QPushButton>(*window, "pushButton_stopCode"), Qt::LeftButton);
        QCOMPARE(stop.count(), 1);
        QCOMPARE(window->currentPage(), int(NavigationSupport));
    }

    // The pairing page hides the navigation bar. Other ways off it (the configuration list's
    // hot recommendations, a login from the top bar) must end the pairing and bring the bar
    // back: without it no page can be reached again.
    void pairingPageLeftAnotherWayEndsPairingAndShowsNavigation_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("page");
        QTest::newRow("configuration list's hot recommendations") << "hot" << int(NavigationShareCenter);
        QTest::newRow("login from the top bar") << "login" << int(NavigationPersonalCenter);
    }
    void pairingPageLeftAnotherWayEndsPairingAndShowsNavigation()
    {
        QFETCH(QString, way);
        QFETCH(int, page);
        auto window = makeWindow();
        QSignalSpy stop(window.get(), &MainWindow::sig_stopCode);
        window->slot_GoToMatchCodePage();
        QVERIFY(!child<QWidget>(*window, "navigationWidget")->isVisible());
        if (way == "hot") {
            QTest::mouseClick(child<QWidget>(*window, "mBottomWidget")->findChild<QPushButton *>("mBtn"), Qt::LeftButton);
            auto *list = child<QWidget>(*window, "mTraditionConfigView");
            QTRY_VERIFY(list->isVisible());
            QTest::mouseClick(list->findChild<QPushButton *>("m_btnRecommend"), Qt::LeftButton);
        } else {
            window->slot_UserLogionSucced();
        }
        QCOMPARE(window->currentPage(), page);
        QVERIFY(child<QWidget>(*window, "navigationWidget")->isVisible());
        QCOMPARE(stop.count(), 1);
    }

    // Asked once the window is on screen, not while it is built or before it first paints.
    void sharingCenterAsksForItsListsOnceTheWindowIsPainted()
    {
        auto window = std::make_unique<MainWindow>();
        QTest::qWait(200);
        QVERIFY(m_fx->server().requestsTo("/v1/config/share").isEmpty());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!m_fx->server().requestsTo("/v1/config/share").isEmpty(), 30000);
    }

    void configurationListSlidesInAndOutWithBottomBar()
    {
        auto window = makeWindow();
        window->slot_NavigationButtonBePressed(NavigationLight);
        auto *panel = child<QWidget>(*window, "mTraditionConfigView");
        child<BottomWidget>(*window, "mBottomWidget")->setShareStatus(true);
        QVERIFY(panel->isVisible());
        // Any page switch turns the toggle off and the panel slides out.
        window->slot_NavigationButtonBePressed(NavigationMacro);
        QTRY_VERIFY(!panel->isVisible());
    }

    // The device controller selects the configuration it saved the mouse's settings into
    // ("保留") on its own thread; the window's pages and bars change on the window's thread
    // only, once it gets there.
    void configurationSelectedOnAnotherThreadChangesTheWindowOnItsOwn()
    {
        auto window = makeWindow();
        MouseConfigControl *configs = MouseConfigControl::instance();
        configs->setMouseType(MouseType(8));
        const TransferModel made = configs->createConfig(QStringLiteral("另一个"), false);
        QVERIFY(made.localId > 0);
        auto *name = child<QLabel>(*window, "mConfigName");
        QVERIFY(name);
        const QString before = name->text();
        QVERIFY(before != made.configName);

        std::unique_ptr<QThread> controller(QThread::create([&] { configs->selectConfigById(made.localId, false); }));
        controller->start();
        QVERIFY(controller->wait(30000));
        QCOMPARE(name->text(), before);
        QTRY_COMPARE(name->text(), made.configName);
    }

    void macroPageOpensSharingCenterOnMacros()
    {
        auto window = makeWindow();
        QTest::mouseClick(child<QPushButton>(*window, "pushButton_HotRecommend"), Qt::LeftButton);
        QCOMPARE(window->currentPage(), int(NavigationShareCenter));
    }

    void keySettingDialogShowsStateAndClosesWhenDeviceIsLost()
    {
        auto window = makeWindow();
        QSignalSpy dismiss(window.get(), &MainWindow::sig_DissMissAllThings);
        QTimer::singleShot(0, window.get(), [&] {
            auto *dialog = window->findChild<KeySettingDialog *>();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->pos(), QPoint(0, 0));
            // The mouse goes away while the dialog is open.
            window->slot_WarningDeviceNotInsert(false, 0, 0);
        });
        window->slot_showKeySettingDialog(RightKey, KeyStringState_Key, QStringLiteral("Ctrl+A"));
        QCOMPARE(dismiss.count(), 1);
        QVERIFY(!window->findChild<KeySettingDialog *>());
    }

    void secondStartRaisesWindowWithWarning()
    {
        auto window = makeWindow();
        window->hide();
        WarningWatcher watcher(window.get());
        window->slotMessageReceived(QStringLiteral("CorvoDriver"));
        QCOMPARE(watcher.seen(), QList<int>{Warning_AlreadyRunning});
        QVERIFY(window->isVisible());
        QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint));
    }

    // With a tray the window hides and comes back through it. Without one (the offscreen
    // platform, many Linux desktops) nothing could bring it back and the tray's exit is not
    // there: the close button ends the program as that exit does.
    void closeButtonHidesToTheTrayOrEndsTheProgram()
    {
        auto window = makeWindow();
        auto *close = child<QPushButton>(*window, "quitButton");
        if (window->trayIcon()->isVisible()) {
            QTest::mouseClick(close, Qt::LeftButton);
            QVERIFY(!window->isVisible());
            window->on_showMainAction();
            QVERIFY(window->isVisible());
            return;
        }
        QThread *checker = window->checkDevice()->thread();
        QVERIFY(checker->isRunning());
        QTimer::singleShot(0, window.get(), [close] { QTest::mouseClick(close, Qt::LeftButton); });
        QCOMPARE(runUntilTheProgramEnds(60000), 0);
        QVERIFY(checker->isFinished());
    }

    // The window manager's close (Alt+F4, a taskbar's) goes the close button's way: without a
    // tray, the program's own exit, which is refused while the firmware image is written; the
    // update still ends well, and a close after it ends the program with 0.
    void windowManagersCloseTakesTheCloseButtonsWay()
    {
        WorkerBusyAtTheEndFails noCutWrite;
        auto window = makeWindow();
        QThread *checker = window->checkDevice()->thread();
        bool closeRefused = false;
        const auto answer = [&](WarningDialog *dialog) {
            if (dialog->warningType() == Warning_FirmwareUpdating) {
                // The write has begun: the progress is shown over the update panel.
                closeRefused = !sendWindowManagersClose(*window) && window->isVisible();
                return;
            }
            dialog->close();
            if (dialog->warningType() == Warning_FirmwareUpdateSucceeded)
                QTimer::singleShot(0, window.get(), [&] { sendWindowManagersClose(*window); });
        };
        WarningWatcher watcher(window.get(), answer, WarningWatcher::UpdateDialogs::LetRun);
        auto loader = startFirmwareWriteAtOnce();
        QVERIFY(loader);
        QCOMPARE(runUntilTheProgramEnds(120000), 0);
        QVERIFY(closeRefused);
        QVERIFY(watcher.seen().contains(Warning_FirmwareUpdateSucceeded));
        QCOMPARE(loader->runCount(), 1);
        QVERIFY(checker->isFinished());
    }

    // The refusal to end during the write is a notice in the middle of the window; the update
    // panel covers the window then, and the notice must be seen over it.
    void exitRefusalIsSeenOverTheUpdatePanel()
    {
        auto window = makeWindow();
        bool tipOnTop = false;
        QString tipText;
        const auto answer = [&](WarningDialog *dialog) {
            if (dialog->warningType() != Warning_FirmwareUpdating) {
                dialog->close();
                return;
            }
            window->trayIcon()->contextMenu()->actions().last()->trigger();
            auto *tips = child<GSMWidgetTips>(*window, "mTipsWidget");
            QTRY_VERIFY(tips->isVisible());
            tipText = tips->currentText();
            const QPoint centre = tips->mapTo(window.get(), tips->rect().center());
            QWidget *hit = window->childAt(centre);
            tipOnTop = hit && (hit == tips || tips->isAncestorOf(hit));
        };
        WarningWatcher watcher(window.get(), answer, WarningWatcher::UpdateDialogs::LetRun);
        auto loader = startFirmwareWriteAtOnce();
        QVERIFY(loader);
        QTRY_VERIFY_WITH_TIMEOUT(watcher.seen().contains(Warning_FirmwareUpdateSucceeded), 120000);
        QCOMPARE(tipText, QStringLiteral("固件升级中，请在升级完成后退出"));
        QVERIFY(tipOnTop);
        QCOMPARE(loader->runCount(), 1);
    }

    // The user ends the program just after asking for an update, its request on the way to the
    // device thread: either the program ends before the write starts, or the end is refused
    // and the write runs to its end. Never a write cut short (the mouse left in its boot
    // loader), never an abort.
    void endingJustAfterAnUpdateRequestCutsNoWrite()
    {
        WorkerBusyAtTheEndFails noCutWrite;
        auto window = makeWindow();
        const QString file = m_fx->appDir().filePath(QStringLiteral("Update/Local/falcon/Nuc123.bin"));
        // Longer to write than the program waits for a busy worker at its end.
        QVERIFY(writeRaw(file, firmwareImage(128 * 1024, 0x61)));
        WarningWatcher watcher(window.get(), &WarningWatcher::close, WarningWatcher::UpdateDialogs::LetRun);
        m_fx->bus().plug(QStringLiteral("falcon"));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.seen().contains(Warning_MouseConfigDiffers), 30000);
        QAction *exitAction = window->trayIcon()->contextMenu()->actions().last();
        bool asked = false;
        QTimer look;
        connect(&look, &QTimer::timeout, window.get(), [&] {
            if (asked) {
                exitAction->trigger(); // a refused end is asked for again
                return;
            }
            for (UpdateMouseDialog *dialog : window->findChildren<UpdateMouseDialog *>()) {
                if (!dialog->isVisible())
                    continue;
                asked = true;
                emit dialog->sig_UpdateFirmwareTovik(file, QStringLiteral("falcon"));
                exitAction->trigger();
            }
        });
        look.start(50);
        QTimer::singleShot(0, window.get(), [&] {
            emit child<SupportWidget>(*window, "SupportPage")->sig_ShowUpdateWidget(false, true, MouseType_Falcon, false);
        });
        QCOMPARE(runUntilTheProgramEnds(120000), 0);
        QVERIFY(asked);
        auto loader = std::static_pointer_cast<VirtualTovikBootLoader>(m_fx->bus().knownDevice(QStringLiteral("falcon-bootloader")));
        QVERIFY(loader);
        QVERIFY2(loader->bytesReceived() == 0 || loader->runCount() == 1,
                 qPrintable(QStringLiteral("%1 bytes written, no run").arg(loader->bytesReceived())));
    }

    // An update the window starts at once (a firmware below the minimum, a boot loader that
    // shows up) whose file is missing: the warning names the file under the program's folder,
    // for every model whose file the update dialog looks for (the Varen updater is only
    // opened), and the text fits its box: no scroll bar, clear of the button under it.
    void missingFirmwareFileFitsItsWarning_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("path");
        for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
            const QString word = QLatin1String(row.word);
            if (row.family == MouseModelTable::Family::Corvo) {
                QTest::addRow("%s", row.word) << row.type << true << "Update/Local/" + word + "/new_version/newFirmware.MTP";
            } else if (row.family == MouseModelTable::Family::Tovik) {
                QTest::addRow("%s local", row.word) << row.type << true << "Update/Local/" + word + "/Nuc123.bin";
                QTest::addRow("%s from the service", row.word) << row.type << false << "Update/Clouds/" + word + "/Nuc123.bin";
            }
        }
    }
    void missingFirmwareFileFitsItsWarning()
    {
        QFETCH(int, type);
        QFETCH(bool, local);
        QFETCH(QString, path);
        auto window = makeWindow();
        QString text;
        int documentHeight = 0;
        int viewportHeight = 0;
        bool scrollBarShown = true;
        QRect textBox;
        QRect button;
        QRect panel;
        WarningWatcher watcher(
            window.get(),
            [&](WarningDialog *dialog) {
                auto *edit = dialog->findChild<QTextEdit *>("WarningTextEdit");
                text = edit->toPlainText();
                documentHeight = qCeil(edit->document()->size().height());
                viewportHeight = edit->viewport()->height();
                scrollBarShown = edit->verticalScrollBar()->isVisible();
                textBox = edit->geometry();
                button = dialog->findChild<QPushButton *>("OkButton")->geometry();
                panel = dialog->findChild<QWidget *>("WarningWidget")->rect();
                dialog->close();
            },
            WarningWatcher::UpdateDialogs::LetRun);
        // The update dialog is left once the warning was answered.
        QTimer leave;
        connect(&leave, &QTimer::timeout, window.get(), [&] {
            for (UpdateMouseDialog *dialog : window->findChildren<UpdateMouseDialog *>()) {
                if (!watcher.seen().isEmpty() && dialog->isVisible())
                    dialog->close();
            }
        });
        leave.start(20);
        emit child<SupportWidget>(*window, "SupportPage")->sig_ShowUpdateWidget(false, local, type, true);

        QCOMPARE(watcher.seen(), QList<int>{Warning_FirmwareUpdateFailed});
        QCOMPARE(text, QStringLiteral("未找到可用的固件文件:\n") + path);
        QVERIFY2(documentHeight <= viewportHeight && !scrollBarShown,
                 qPrintable(QStringLiteral("text %1 px high in a box of %2 px").arg(documentHeight).arg(viewportHeight)));
        QVERIFY2(textBox.bottom() < button.top(), "the text reaches the button");
        QVERIFY(panel.contains(textBox));
        QVERIFY(panel.contains(button));
    }

    // After the request limit of firmware updates (warning 14) the controller stays busy for
    // good; no image is being written, so every way out still ends the program.
    void exitWorksAfterTheUpdateRequestLimit_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("warning 14's own button") << "warning";
        QTest::newRow("tray exit") << "tray";
        QTest::newRow("overlay quit button") << "overlay";
    }
    void exitWorksAfterTheUpdateRequestLimit()
    {
        QFETCH(QString, way);
        ScopedFakeClock clock{0};
        TipsSpy tips;
        auto window = makeWindow();
        QThread *checker = window->checkDevice()->thread();
        const auto leave = [&] {
            if (way == "tray")
                window->trayIcon()->contextMenu()->actions().last()->trigger();
            else
                window->deviceInexistenceWidget()->findChild<QPushButton *>("OkButton")->click();
        };
        std::unique_ptr<WarningWatcher> watcher;
        const auto answer = [&](WarningDialog *dialog) {
            if (dialog->warningType() == Warning_TooManyUpdates && way == "warning") {
                WarningWatcher::click("OkButton")(dialog);
                return;
            }
            dialog->close();
            if (dialog->warningType() == Warning_TooManyUpdates)
                QTimer::singleShot(0, window.get(), leave);
        };
        // The user asks the firmware dialog for one update more than the limit; each of the
        // others fails at once (a text image is refused before the mouse is touched).
        QTimer look;
        connect(&look, &QTimer::timeout, window.get(), [&] {
            for (UpdateMouseDialog *dialog : window->findChildren<UpdateMouseDialog *>()) {
                if (!dialog->isVisible() || watcher)
                    continue;
                for (int i = 0; i <= DCDataHandle::MaxUpdateRequests; ++i)
                    emit dialog->sig_UpdateFirmwareTovik(QStringLiteral("fw.hex"), QStringLiteral("falcon"));
                dialog->close();
                watcher = std::make_unique<WarningWatcher>(window.get(), answer);
            }
        });
        look.start(20);
        QTimer::singleShot(0, window.get(), [&] {
            emit child<SupportWidget>(*window, "SupportPage")->sig_ShowUpdateWidget(false, true, MouseType_Falcon, false);
        });
        QCOMPARE(runUntilTheProgramEnds(60000), 0);
        QVERIFY(watcher);
        QVERIFY(watcher->seen().contains(Warning_TooManyUpdates));
        QVERIFY(checker->isFinished());
        QVERIFY(!tips.texts().contains(QStringLiteral("固件升级中，请在升级完成后退出")));
    }

    void exitStopsWorkersAndEndsWithZero_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("tray exit") << "tray";
        QTest::newRow("overlay quit button") << "overlay";
        QTest::newRow("warning dialog exit") << "warning";
    }
    void exitStopsWorkersAndEndsWithZero()
    {
        QFETCH(QString, way);
        auto window = makeWindow();
        QThread *checker = window->checkDevice()->thread();
        QVERIFY(checker->isRunning());
        WarningWatcher watcher(window.get(), WarningWatcher::click("OkButton"));
        QTimer::singleShot(0, window.get(), [&] {
            if (way == "tray")
                window->trayIcon()->contextMenu()->actions().last()->trigger();
            else if (way == "overlay")
                window->deviceInexistenceWidget()->findChild<QPushButton *>("OkButton")->click();
            else
                window->slot_showWarningDialog(Warning_TooManyUpdates);
        });
        QCOMPARE(runUntilTheProgramEnds(60000), 0);
        QVERIFY(checker->isFinished());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
