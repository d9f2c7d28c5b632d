// Throwaway: pictures of the account dialog and personal centre for a look under Xvfb.
#include "cloud/CloudSyncWidget.h"
#include "cloud/UserDialog.h"
#include "cloud/UserLineEidt.h"
#include "common/AppDirFixture.h"
#include "common/CloudServiceState.h"
#include "common/TestHttpServer.h"
#include "platform/TokenProtection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

// Pending events run and a further 200 ms pass before the grab, so the picture shows the last
// change; it is saved to /tmp/shots under the given name with .png added.
static void grab(QWidget *w, const QString &name)
{
    QApplication::processEvents();
    QTest::qWait(200);
    w->grab().save("/tmp/shots/" + name + ".png");
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppDirFixture dir;
    TestHttpServer server;
    server.start();
    // The key folder and service.ini both sit in the fixture's folder, so the dialogs use this
    // run's key and local server, not the user's.
    TokenProtection::setKeyDirectoryForTesting(dir.filePath("key"));
    QDir().mkpath(dir.filePath("system"));
    {
        QSettings ini(dir.filePath("system/service.ini"), QSettings::IniFormat);
        ini.setValue("Service/cloudBaseUrl", server.baseUrl());
    }
    CloudServiceState state(server);

    QWidget host;
    host.resize(1200, 730);
    host.setStyleSheet("background-color: #0a1f24;");
    host.show();
    QTest::qWaitForWindowExposed(&host);

    auto *dialog = new UserDialog(&host);
    dialog->show();
    dialog->move(0, 0);
    // Pages 0 to 5 are shown in turn and saved as dialog_page0 to dialog_page5 before the dialog
    // returns to the login page.
    for (int page = 0; page < 6; ++page) {
        dialog->slot_ChangePage(page);
        grab(&host, QString("dialog_page%1").arg(page));
    }
    dialog->slot_ChangePage(0);
    QWidget *login = dialog->findChild<QWidget *>("LoginPage");
    QTest::keyClicks(login->findChild<UserLineEidt *>("EmailLineEdit"), "me@example.com");
    QTest::keyClicks(login->findChild<UserLineEidt *>("PasswordLineEdit"), "secret");
    // The login with made-up credentials goes to the local server; 500 ms pass before the grab so
    // its answer can appear on the page.
    QTest::mouseClick(login->findChild<QAbstractButton *>("LoginButton"), Qt::LeftButton);
    QTest::qWait(500);
    grab(&host, "dialog_login_error");
    dialog->slot_ChangePage(1);
    QWidget *reg = dialog->findChild<QWidget *>("RegisterPage");
    // Register is clicked with every field empty, and the page is captured as it then looks.
    QTest::mouseClick(reg->findChild<QAbstractButton *>("RegisterButton"), Qt::LeftButton);
    grab(&host, "dialog_register_error");
    delete dialog;

    auto *page = new CloudSyncWidget(&host);
    page->move(25, 110);
    page->show();
    // A long name and new passwords that differ (abc and abcd) fill the personal centre before its
    // picture is taken.
    page->setUserNameLineEdit("小明小明小明小...");
    page->refreshDownloadButtonState();
    QTest::keyClicks(page->findChild<UserLineEidt *>("OldPasswordLineEdit"), "abc123");
    QTest::keyClicks(page->findChild<UserLineEidt *>("NewPasswordLineEdit"), "abc");
    QTest::keyClicks(page->findChild<UserLineEidt *>("RePasswordLineEdit"), "abcd");
    QTest::mouseClick(page->findChild<QAbstractButton *>("ChangePasswordButton"), Qt::LeftButton);
    grab(&host, "personal_centre");
    return 0;
}
