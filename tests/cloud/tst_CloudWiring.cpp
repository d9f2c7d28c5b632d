#include "CloudUiTestSupport.h"
#include "shell/LoadMessageDialog.h"
#include "shell/WarningDialog.h"
#include "cloud/CloudSyncWidget.h"
#include "cloud/CloudWiring.h"
#include "cloud/UserDialog.h"
#include "common/ServiceTestCase.h"
#include "device/common/CurrentMouseType.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

// Stand-ins with the slot and signal names the main window and the device controller carry.
class FakeWindow : public QWidget
{
    Q_OBJECT
public:
    QStringList calls;
signals:
    void sig_CloseDialog();
public slots:
    void slot_showWarningDialog(int type) { calls << QString("warning %1").arg(type); }
    void slot_slot_showWarningDialogWithSpecifyMessage(int type, QString text)
    {
        calls << QString("warning %1:%2").arg(type).arg(text);
    }
    void slot_UserLogionSucced() { calls << "logged in"; }
};

class FakeDeviceController : public QObject
{
    Q_OBJECT
public:
    int removals = 0;
signals:
    void sig_StartToUploadFile();
public slots:
    void slot_removeOldTxtFile() { ++removals; }
};

class TestCloudWiring : public ServiceTestCase
{
    Q_OBJECT

private slots:
    void personalCentreIsPageFiveWithItsRows()
    {
        FakeWindow window;
        FakeDeviceController controller;
        LoadMessageDialog loading;
        QStackedWidget pages;
        for (int i = 0; i < 5; ++i)
            pages.addWidget(new QWidget);
        auto *page = new CloudSyncWidget;
        pages.addWidget(page);
        QVERIFY(CloudWiring::connectCloudSyncPage(page, &window, &loading, &controller));

        // Queued: a warning's dialog never runs inside the handler that asked for it (some of
        // them are a reply's).
        emit page->sig_ShowWarningDialogOnCloudSyncWidget(17);
        emit page->sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(16, "网络异常");
        QVERIFY(window.calls.isEmpty());
        QTRY_COMPARE(window.calls, QStringList({"warning 17", "warning 16:网络异常"}));
        emit page->sig_ShowLoadingDialog();
        QVERIFY(loading.isVisible());

        // The device controller starts the upload; it ends quickly here (no model folder to zip).
        page->setStepLimitForTesting(50);
        QSignalSpy removeAsked(page, &CloudSyncWidget::sig_RemoveOldFile);
        emit controller.sig_StartToUploadFile();
        QCOMPARE(removeAsked.count(), 0); // queued, not run inside the emit
        QTRY_COMPARE(removeAsked.count(), 1);
        QTRY_COMPARE(controller.removals, 1);
        QCOMPARE(window.calls.last(), QString("warning 16:"));
    }

    void missingSlotsAreReported()
    {
        QObject notAWindow;
        LoadMessageDialog loading;
        CloudSyncWidget page;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QObject::connect: No such slot.*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("CloudWiring: cannot connect.*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QObject::connect: No such slot.*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("CloudWiring: cannot connect.*"));
        QVERIFY(!CloudWiring::connectCloudSyncPage(&page, &notAWindow, &loading, nullptr));
    }

    void confirmingWarning4StartsTheDownload()
    {
        CloudSyncWidget page;
        page.setStepLimitForTesting(50);
        m_fx->server().setReply("/v1/driver/macro/config/get", TestHttpServer::Reply::noReply());
        QSignalSpy started(&page, &CloudSyncWidget::sig_ShowLoadingDialog);
        WarningDialog dialog;
        CloudWiring::connectWarningDialog(&dialog, &page);
        dialog.setWarningType(4);
        click(&dialog, "OkButton");
        QCOMPARE(started.count(), 1); // direct: the sequence ran inside the click
    }

    void nicknameShownOnThePage_data()
    {
        QTest::addColumn<QString>("nickName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("7 characters") << "1234567" << "1234567";
        QTest::newRow("8 characters") << "12345678" << "1234567...";
        QTest::newRow("8 Chinese characters") << "小明小明小明小明" << "小明小明小明小...";
    }

    void nicknameShownOnThePage()
    {
        QFETCH(QString, nickName);
        QFETCH(QString, shown);
        m_fx->server().setReply("/v1/driver/macro/config/get",
                                TestHttpServer::Reply::json("{\"code\":0,\"configType\":\"macro\",\"data\":{\"filePath\":\"\"}}"));
        CloudSyncWidget page;
        CloudWiring::showLoginOnPage(&page, nickName);
        QCOMPARE(named<QLineEdit>(&page, "UserNameLineEdit")->text(), shown);
        // The service is asked once the event loop runs: no archive stored, no download.
        QTRY_VERIFY(!m_fx->server().requestsTo("/v1/driver/macro/config/get").isEmpty());
        QVERIFY(!named<QWidget>(&page, "DownloadButton")->isEnabled());
    }

    void accountDialogRunsModallyOverTheWindow()
    {
        // Frameless and nothing else, the dialog is a child covering the window: it shows with it.
        FakeWindow window;
        window.resize(1200, 730);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool wasModal = false;
        QPoint position;
        // Acts once the dialog's own event loop runs it, shown.
        std::function<void()> act = [&] {
            UserDialog *dialog = window.findChild<UserDialog *>();
            if (!dialog || !dialog->isVisible()) {
                QTimer::singleShot(0, &window, act);
                return;
            }
            wasModal = dialog->isModal();
            position = dialog->pos();
            emit dialog->sig_LoginSucced();
            emit dialog->sig_ShowWarningDialog(45);
            emit window.sig_CloseDialog();
        };
        QTimer::singleShot(0, &window, act);
        CloudWiring::showUserDialog(&window);
        QVERIFY(wasModal);
        QCOMPARE(position, QPoint(0, 0));
        QVERIFY(!window.findChild<UserDialog *>());
        // The warning (after a reply, as a registration's) waits for the handler to return.
        QCOMPARE(window.calls, QStringList({"logged in"}));
        QTRY_COMPARE(window.calls, QStringList({"logged in", "warning 45"}));
    }
};

QTEST_MAIN(TestCloudWiring)
#include "tst_CloudWiring.moc"
