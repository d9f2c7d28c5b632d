/*
 * Drives the account dialog through its login, registration, password-reset and navigation pages
 * with simulated key presses and clicks, against a CloudServiceState that answers the dialog's
 * requests in place of the cloud service. Each case starts from a freshly shown dialog and a
 * service holding one account. After each step a case checks the labels, the current page, the
 * emitted signals, the stored login or the queued usage events. Widgets are found by object name
 * through the helpers at the bottom: type() goes through the field's key handling, while fill()
 * replaces the text outright. A reply scripted on the server overrides the service state for that
 * one path.
 */
#include "CloudUiTestSupport.h"
#include "cloud/UserDialog.h"
#include "cloud/UserLineEidt.h"
#include "common/AnalyticsProbe.h"
#include "common/CloudServiceState.h"
#include "common/ServiceTestCase.h"
#include "profile/OperateToken.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

using Reply = TestHttpServer::Reply;

class TestUserDialog : public ServiceTestCase
{
    Q_OBJECT

private slots:
    void init()
    {
        // The base set-up runs first, because the service state below is built on the server it
        // provides.
        ServiceTestCase::init();
        // Installs itself as the server's fallback handler, so every request the dialog sends is
        // answered from this state unless a reply is scripted for its path.
        m_service.reset(new CloudServiceState(m_fx->server()));
        // The one account every case can log in with; its nickname comes back in the data of a
        // successful login reply.
        m_service->addAccount("me@example.com", "secretPw1", "小明");
        m_dialog.reset(new UserDialog);
        m_dialog->show();
        // Cases click and type into the dialog, so it must be on screen before they start.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    void cleanup()
    {
        // Torn down in reverse order: the dialog goes first, then the service state, whose
        // destructor unsets the fallback handler on the server it holds by reference, and only
        // then the base cleanup.
        m_dialog.reset();
        m_service.reset();
        ServiceTestCase::cleanup();
    }

    void loginStoresAndCloses()
    {
        QSignalSpy succeeded(m_dialog.get(), &UserDialog::sig_LoginSucced);
        type("LoginPage", "EmailLineEdit", "me@example.com");
        type("LoginPage", "PasswordLineEdit", "secretPw1");
        click(page("LoginPage"), "LoginButton");
        // QTRY waits for the asynchronous reply; a successful login emits the signal once and
        // hides the dialog.
        QTRY_COMPARE(succeeded.count(), 1);
        QVERIFY(!m_dialog->isVisible());
        // A newly made OperateToken must show what the login stored: the typed e-mail, the
        // nickname from the reply and the token issued by the service, whose text begins with
        // "tok-".
        OperateToken stored;
        QCOMPARE(stored.GetEmail(), QString("me@example.com"));
        QCOMPARE(stored.GetNickName(), QString("小明"));
        QVERIFY(stored.GetToken().startsWith("tok-"));
    }

    // Each row ends in the label text expected after the refusal. With both fields empty the
    // request still goes out; the service finds no account for an empty e-mail and answers 10001,
    // which the dialog shows as the unknown-user text.
    void loginRefusalsShowTheCodeText_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("networkDown");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong password") << "me@example.com" << "wrongPw1" << false << "邮箱或密码错误";
        QTest::newRow("unknown user") << "who@example.com" << "secretPw1" << false << "用户不存在";
        QTest::newRow("both fields empty, still sent") << "" << "" << false << "用户不存在";
        QTest::newRow("network down") << "me@example.com" << "secretPw1" << true << "系统异常";
    }

    void loginRefusalsShowTheCodeText()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, networkDown);
        QFETCH(QString, text);
        // The scripted reply for the login path takes precedence over the service state, so this
        // request never reaches the accounts.
        if (networkDown)
            m_fx->server().setReply("/v1/user/login", Reply::reset());
        type("LoginPage", "EmailLineEdit", email);
        type("LoginPage", "PasswordLineEdit", password);
        QSignalSpy succeeded(m_dialog.get(), &UserDialog::sig_LoginSucced);
        click(page("LoginPage"), "LoginButton");
        // On every refusal the label shows the answer's text while the dialog stays open, emits no
        // success and leaves the stored token at "NULL".
        QTRY_COMPARE(message(page("LoginPage"), "LoginMessageLabel"), text);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(succeeded.count(), 0);
        // At least one request reached the server, so the refusal came from an answer and not from
        // a check inside the dialog.
        QCOMPARE(serviceRequests(m_fx->server()).size() >= 1, true);
        QCOMPARE(OperateToken().GetToken(), QString("NULL"));
    }

    // With only the e-mail typed, the empty password differs from "secretPw1" and the service
    // answers 10003; the steps then show that typing in the password field keeps that message and
    // typing in the e-mail field clears it.
    void onlyTheEmailFieldClearsTheLoginMessage()
    {
        type("LoginPage", "EmailLineEdit", "me@example.com");
        click(page("LoginPage"), "LoginButton");
        QTRY_COMPARE(message(page("LoginPage"), "LoginMessageLabel"), QString("邮箱或密码错误"));
        type("LoginPage", "PasswordLineEdit", "x");
        QCOMPARE(message(page("LoginPage"), "LoginMessageLabel"), QString("邮箱或密码错误"));
        type("LoginPage", "EmailLineEdit", "x");
        QCOMPARE(message(page("LoginPage"), "LoginMessageLabel"), QString());
    }

    // Rows are ordered to show the order of the dialog's own checks: a mismatched repetition wins
    // even over a 3-character password, an all-empty form is refused for length (0 below 6) before
    // emptiness, 17 characters pass the limit of 16, then come empty e-mail or name, then an
    // 8-character name.
    void registrationChecksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("text");
        QTest::newRow("repetition differs before any length") << "n" << "a@b.c" << "abc" << "abcd" << "两次输入的密码不一致";
        QTest::newRow("all empty: length before emptiness") << "" << "" << "" << "" << "您输入的密码长度过短,密码长度至少为6位";
        QTest::newRow("17 characters") << "n" << "a@b.c" << QString(17, 'a') << QString(17, 'a') << "您输入的密码长度过长,密码长度不得超过16位";
        QTest::newRow("e-mail empty") << "n" << "" << "abcdef" << "abcdef" << "输入不能为空";
        QTest::newRow("name empty") << "" << "a@b.c" << "abcdef" << "abcdef" << "输入不能为空";
        QTest::newRow("name of 8 characters") << "小明小明小明小明" << "a@b.c" << "abcdef" << "abcdef" << "您注册的名字过长,请修改";
    }

    void registrationChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, text);
        click(page("LoginPage"), "RegisterButton");
        QCOMPARE(current(), QString("RegisterPage"));
        // The name is set directly rather than typed, so it skips the field's key handling.
        fill("RegisterPage", "NameLineEdit", name);
        type("RegisterPage", "EmailLineEdit", email);
        type("RegisterPage", "PasswordLineEdit", password);
        type("RegisterPage", "RePasswordLineEdit", repeated);
        click(page("RegisterPage"), "RegisterButton");
        // No QTRY is needed, since the message is set without waiting for a reply.
        QCOMPARE(message(page("RegisterPage"), "RegisterMessageLabel"), text);
        // Nothing reached the server, so every refusal in these rows comes from the dialog itself.
        QVERIFY(serviceRequests(m_fx->server()).isEmpty());
        type("RegisterPage", "EmailLineEdit", "x"); // any change clears the message
        QCOMPARE(message(page("RegisterPage"), "RegisterMessageLabel"), QString());
    }

    // A 7-character name, one below the length refused above, passes every check; the service adds
    // the account, and the dialog hides and emits sig_ShowWarningDialog with 45 as its first
    // argument, without logging in.
    void registrationOfSevenCharactersClosesWithWarning45()
    {
        QSignalSpy warnings(m_dialog.get(), &UserDialog::sig_ShowWarningDialog);
        click(page("LoginPage"), "RegisterButton");
        fill("RegisterPage", "NameLineEdit", "小明小明小明小");
        type("RegisterPage", "EmailLineEdit", "new@example.com");
        type("RegisterPage", "PasswordLineEdit", "newPw123");
        type("RegisterPage", "RePasswordLineEdit", "newPw123");
        click(page("RegisterPage"), "RegisterButton");
        QTRY_COMPARE(warnings.count(), 1);
        QCOMPARE(warnings[0][0].toInt(), 45);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_service->hasAccount("new@example.com"));
        QCOMPARE(OperateToken().GetToken(), QString("NULL")); // not logged in
    }

    void registrationRefusalShowsTheCodeText()
    {
        // The e-mail belongs to the account made in init(), so the service answers 10006 and the
        // dialog shows that answer's text while staying open.
        click(page("LoginPage"), "RegisterButton");
        fill("RegisterPage", "NameLineEdit", "又一个");
        type("RegisterPage", "EmailLineEdit", "me@example.com");
        type("RegisterPage", "PasswordLineEdit", "newPw123");
        type("RegisterPage", "RePasswordLineEdit", "newPw123");
        click(page("RegisterPage"), "RegisterButton");
        QTRY_COMPARE(message(page("RegisterPage"), "RegisterMessageLabel"), QString("该邮箱已经注册过，请换个邮箱注册"));
        QVERIFY(m_dialog->isVisible());
    }

    // Login page -> forgotten password -> code -> new password -> closed with warning 46.
    void passwordResetByEmailedCode()
    {
        QSignalSpy warnings(m_dialog.get(), &UserDialog::sig_ShowWarningDialog);
        click(page("LoginPage"), "ForgetPasswordButton");
        QCOMPARE(current(), QString("ForgetPasswordPage"));
        QCOMPARE(title(), QString("忘记密码"));
        // Sending with an empty e-mail is refused by the dialog before any request, with the
        // prompt for an address.
        click(page("ForgetPasswordPage"), "SendButton");
        QCOMPARE(message(page("ForgetPasswordPage"), "ForgetPasswordMessageLabel"), QString("请输入邮箱地址"));
        type("ForgetPasswordPage", "EmailLineEdit", "me@example.com");
        click(page("ForgetPasswordPage"), "SendButton");
        // The sending text appears at once, before the reply arrives; QTRY then waits for the move
        // to the verify page.
        QCOMPARE(message(page("ForgetPasswordPage"), "ForgetPasswordMessageLabel"), QString("邮件发送中"));
        QTRY_COMPARE(current(), QString("UserVerifyPage"));
        QCOMPARE(title(), QString("验证"));

        click(page("UserVerifyPage"), "SendButton");
        QCOMPARE(message(page("UserVerifyPage"), "IdentifyMessageLabel"), QString("验证码不能为空"));
        // The service's codes run from 100000 to 999999, so "000000" can never match and the
        // answer is 10017.
        type("UserVerifyPage", "VerifyCodeLineEdit", "000000");
        click(page("UserVerifyPage"), "SendButton");
        QTRY_COMPARE(message(page("UserVerifyPage"), "IdentifyMessageLabel"), QString("验证码错误"));
        // fill replaces the rejected code, where typing would append to it; the value is the code
        // the service recorded for the address when the reset request arrived.
        fill("UserVerifyPage", "VerifyCodeLineEdit", m_service->lastCaptcha("me@example.com"));
        click(page("UserVerifyPage"), "SendButton");
        QTRY_COMPARE(current(), QString("ResetPasswordPage"));
        QCOMPARE(title(), QString("重新设置密码"));

        // "short" has 5 characters, one below the minimum of 6, so the dialog refuses it without a
        // request.
        type("ResetPasswordPage", "PasswordLineEdit", "short");
        type("ResetPasswordPage", "RePasswordLineEdit", "short");
        click(page("ResetPasswordPage"), "SendButton");
        QCOMPARE(message(page("ResetPasswordPage"), "ResetPasswordMessageLabel"),
                 QString("您输入的密码长度过短,密码长度至少为6位"));
        // fill again replaces the refused text instead of appending to it.
        fill("ResetPasswordPage", "PasswordLineEdit", "renewed12");
        fill("ResetPasswordPage", "RePasswordLineEdit", "renewed12");
        click(page("ResetPasswordPage"), "SendButton");
        QTRY_COMPARE(warnings.count(), 1);
        QCOMPARE(warnings[0][0].toInt(), 46);
        QVERIFY(!m_dialog->isVisible());
        // The newPassword request changed the stored password and used up the code.
        QCOMPARE(m_service->passwordOf("me@example.com"), QString("renewed12"));
    }

    void answer20004GoesStraightToTheResetPage()
    {
        // A scripted answer with code 20004 for the reset request makes the dialog skip the verify
        // page and go straight to the reset page, leaving the e-mail page's label with the text
        // compared below.
        m_fx->server().setReply("/v1/user/findPassword", Reply::json("{\"code\":20004,\"msg\":\"x\"}"));
        click(page("LoginPage"), "ForgetPasswordButton");
        type("ForgetPasswordPage", "EmailLineEdit", "me@example.com");
        click(page("ForgetPasswordPage"), "SendButton");
        QTRY_COMPARE(current(), QString("ResetPasswordPage"));
        QCOMPARE(message(page("ForgetPasswordPage"), "ForgetPasswordMessageLabel"), QString("系统繁忙"));
    }

    // Rows give indexes for slot_ChangePage: 2 is the verify page, 3 the forgotten-password page,
    // 4 the reset page and 5 the notice page, as the round-trip and box cases also show.
    void backButtonTargets_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("toTitle");
        QTest::newRow("verify -> forgotten") << 2 << "ForgetPasswordPage" << "忘记密码";
        QTest::newRow("forgotten -> login") << 3 << "LoginPage" << "登录";
        QTest::newRow("reset -> verify") << 4 << "UserVerifyPage" << "验证";
        QTest::newRow("notice -> verify") << 5 << "UserVerifyPage" << "验证";
    }

    void backButtonTargets()
    {
        QFETCH(int, from);
        QFETCH(QString, to);
        QFETCH(QString, toTitle);
        m_dialog->slot_ChangePage(from);
        click(m_dialog.get(), "BackButton");
        QCOMPARE(current(), to);
        QCOMPARE(title(), toTitle);
        // The back button is hidden when the target is the login page and shown for every other
        // target.
        QCOMPARE(named<QWidget>(m_dialog.get(), "BackButton")->isVisible(), to != "LoginPage");
    }

    void noticePageRoundTrip()
    {
        // Index 2 opens the verify page; its notice button leads to a page with an empty title,
        // and that page's button returns to verify.
        m_dialog->slot_ChangePage(2);
        click(page("UserVerifyPage"), "SeeNoticeDetialButton");
        QCOMPARE(current(), QString("ForgetPasswordWarningPage"));
        QCOMPARE(title(), QString());
        click(page("ForgetPasswordWarningPage"), "LastStepButton");
        QCOMPARE(current(), QString("UserVerifyPage"));
    }

    void boxMovesForLoginAndRegistration()
    {
        // The box sits 22 pixels higher (y 137 instead of 159) on the registration and
        // forgotten-password pages, indexes 1 and 3, and returns to 159 when the login page, index
        // 0, is shown again.
        QWidget *box = named<QWidget>(m_dialog.get(), "widget_2");
        QCOMPARE(box->pos(), QPoint(386, 159));
        m_dialog->slot_ChangePage(1);
        QCOMPARE(box->pos(), QPoint(386, 137));
        m_dialog->slot_ChangePage(3);
        QCOMPARE(box->pos(), QPoint(386, 137));
        m_dialog->slot_ChangePage(0);
        QCOMPARE(box->pos(), QPoint(386, 159));
    }

    void fieldsRefuseForbiddenCharacters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Typed key by key, the e-mail row loses the space, "!", "#" and "+" but keeps "@", "-",
        // "_" and "."; the password row keeps only letters and digits, so "ab c-1_2." becomes
        // "abc12".
        QTest::newRow("e-mail") << "EmailLineEdit" << "a b!#@c-d_e.f+" << "ab@c-d_e.f";
        QTest::newRow("password") << "PasswordLineEdit" << "ab c-1_2." << "abc12";
    }

    void fieldsRefuseForbiddenCharacters()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // toLatin1 turns the column's field name into the char pointer the helpers take.
        type("LoginPage", field.toLatin1().constData(), typed);
        QCOMPARE(lineEdit("LoginPage", field.toLatin1().constData())->text(), kept);
    }

    void closeButtonClosesWithItsEvent()
    {
        const int mark = AnalyticsProbe::mark();
        click(m_dialog.get(), "CloseButton");
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(eventsSince(mark), QStringList({"UI事件|关闭用户界面按钮|User"}));
    }

    void loginPageButtonsSendTheirEvents()
    {
        // Each button queues its own event and then the event of the page it opens;
        // slot_ChangePage(0) queues the login page's event in between.
        const int mark = AnalyticsProbe::mark();
        click(page("LoginPage"), "ForgetPasswordButton");
        m_dialog->slot_ChangePage(0);
        click(page("LoginPage"), "RegisterButton");
        QCOMPARE(eventsSince(mark), QStringList({"UI事件|忘记密码按钮|Normal", "UI事件|忘记密码界面|User",
                                             "UI事件|用户登录界面|User", "UI事件|注册按钮|Normal",
                                             "UI事件|用户注册界面|User"}));
    }

private:
    // Usage events queued since the mark, as "category|action|label".
    static QStringList eventsSince(int mark)
    {
        QStringList events;
        // Joins three query items of each hit with '|', in queue order, giving the strings the
        // cases compare.
        for (const QUrlQuery &hit : AnalyticsProbe::eventsSince(mark)) {
            events << AnalyticsProbe::item(hit, "ec") + '|' + AnalyticsProbe::item(hit, "ea") + '|'
                          + AnalyticsProbe::item(hit, "el");
        }
        return events;
    }

    QWidget *page(const char *name) { return named<QWidget>(m_dialog.get(), name); }
    // Looks the field up inside the named page, so fields with the same name on the login and
    // registration pages stay apart.
    UserLineEidt *lineEdit(const char *pageName, const char *field) { return named<UserLineEidt>(page(pageName), field); }
    // Typed as key presses, so the field's validator has its say.
    void type(const char *pageName, const char *field, const QString &text)
    {
        UserLineEidt *edit = lineEdit(pageName, field);
        // QVERIFY here leaves only this helper; the failure is still recorded for the running
        // test.
        QVERIFY(edit);
        QTest::keyClicks(edit, text);
    }
    void fill(const char *pageName, const char *field, const QString &text) { lineEdit(pageName, field)->setText(text); }
    // The object name of the stack's current page, compared by the cases against page names.
    QString current() { return named<QStackedWidget>(m_dialog.get(), "stackedWidget_2")->currentWidget()->objectName(); }
    QString title() { return message(m_dialog.get(), "TitleLabel"); }

    QScopedPointer<CloudServiceState> m_service;
    std::unique_ptr<UserDialog> m_dialog;
};

QTEST_MAIN(TestUserDialog)
#include "tst_UserDialog.moc"
