/*
 * Tests the cloud account, archive, version and download request classes against a local HTTP
 * server owned by the ServiceTestCase fixture (m_fx). A test stubs the reply, sends one request,
 * waits on a QSignalSpy for its result signal, then checks both what the server saw (method, path,
 * headers, body, multipart parts) and how the signal read the reply. Replies are either queued
 * with enqueueReply and spent one per request, or set per path with setReply and reused on every
 * hit. Some tests run against CloudServiceState, which keeps accounts, tokens, captchas and stored
 * files across requests. One test runs the login in a separate program with nothing overridden.
 * Stored login data is written and read back through OperateToken.
 */
#include "cloud/FileDownloader.h"
#include "cloud/GetDownLoadFilePath.h"
#include "cloud/LastVersion.h"
#include "cloud/LoginAccount.h"
#include "cloud/PasswordRequests.h"
#include "cloud/RegisterAccount.h"
#include "cloud/SaveConfigInfo.h"
#include "cloud/UploadFile.h"
#include "cloud/archive/SafeArchive.h"
#include "common/ChildProcess.h"
#include "common/CloudServiceState.h"
#include "common/FileTestSupport.h"
#include "common/LogCapture.h"
#include "common/ServiceTestCase.h"
#include "common/UntrustedTlsServer.h"
#include "platform/TokenProtection.h"
#include "profile/OperateToken.h"
#include "profile/SystemIniPath.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <sys/wait.h>

using Reply = TestHttpServer::Reply;

namespace {

// Each value names one request and its fixed arguments in send(). SaveLocal/SaveMacro share
// SaveConfigInfo and PathModel/PathMacro share GetDownLoadFilePath; each pair differs only in the
// archive type it sends.
enum Kind { Login, Register, UpdatePassword, FindPassword, Validate, NewPass, SaveLocal, SaveMacro, PathModel, PathMacro };

// What send() hands back: the request, the SIGNAL() string QSignalSpy needs to attach to its
// result, and where the message text sits in that signal.
struct Sent {
    // Owning the request keeps it alive while its reply is on the way, and deletes it when the
    // Sent goes out of scope at the end of the test.
    std::unique_ptr<TKAccountManage> request;
    const char *signal;
    int msgIndex; // where the message text sits among the signal's arguments
};

// Makes the request object of a kind and sends it with fixed arguments.
Sent send(Kind kind)
{
    // The caller attaches its spy only after this returns, so every kind must emit from the event
    // loop rather than inside the send call; the callers' QTRY waits are what run that loop.
    switch (kind) {
    case Login: {
        auto r = std::make_unique<LoginAccount>();
        r->TkPostLoginJson("me@example.com", "secretPw1");
        return {std::move(r), SIGNAL(sigLoginRet(int, QString)), 1};
    }
    case Register: {
        auto r = std::make_unique<RegisterAccount>();
        r->TkPostRegisiterJson("小明", "me@example.com", "secretPw1", "secretPw1");
        return {std::move(r), SIGNAL(sigRegisterRet(int, QString)), 1};
    }
    case UpdatePassword: {
        auto r = std::make_unique<UpdatePasswdAccount>();
        r->TkUpdatePasswdJson("me@example.com", "oldPw123", "newPw456");
        return {std::move(r), SIGNAL(sigUpdatePwdRet(int, QString)), 1};
    }
    case FindPassword: {
        auto r = std::make_unique<FindPasswd>();
        r->TkFindPasswdJson("me@example.com");
        return {std::move(r), SIGNAL(sigFindPwdRet(int, QString)), 1};
    }
    case Validate: {
        auto r = std::make_unique<ValidatePassword>();
        r->TkValidatePasswordJson("me@example.com", "123456");
        return {std::move(r), SIGNAL(sigValidateCodeRet(int, QString)), 1};
    }
    case NewPass: {
        auto r = std::make_unique<NewPassword>();
        r->TkNewPasswordJson("me@example.com", "123456", "newPw456");
        return {std::move(r), SIGNAL(sigAlterPwdRet(int, QString)), 1};
    }
    case SaveLocal:
    case SaveMacro: {
        auto r = std::make_unique<SaveConfigInfo>();
        // SaveLocal sends type "falcon" with "LocalConfig" and SaveMacro an empty type with
        // "MacroConfig"; the data table shows these reach config2/save and macro/config/save
        // respectively.
        r->TkSaveConfigInfoJson("http://h/f.zip", kind == SaveLocal ? "falcon" : "",
                                kind == SaveLocal ? "LocalConfig" : "MacroConfig");
        return {std::move(r), SIGNAL(sigSaveConfRet(int, QString)), 1};
    }
    case PathModel:
    case PathMacro: {
        auto r = std::make_unique<GetDownLoadFilePath>();
        r->TkDownLoadFilePathJson(kind == PathModel ? "falcon" : "");
        // The path signal carries code, config type, message and file path, so its message is at
        // index 2; every other kind's signal is (code, message) with the message at 1.
        return {std::move(r), SIGNAL(sig_DownLoadFilePathRet(int, QString, QString, QString)), 2};
    }
    }
    // Reached only for a value outside the enum, since each listed Kind returns from its own case.
    return {nullptr, nullptr, 0};
}


// True once the child has exited. WNOHANG returns at once while it still runs, and WNOWAIT leaves
// it unreaped so ChildProcess can still collect the exit code. With no exited child si_pid stays 0
// (info is zeroed as well), which is why it is compared with pid.
bool hasEnded(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

} // namespace

// Lets Kind serve as a column type in the data tables and in QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestAccountRequests : public ServiceTestCase
{
    Q_OBJECT

private slots:
    // Indices 0 to 11 map to service paths in this fixed order; 12 and -1, one past each end, give
    // an empty string.
    void requestPathsByIndex()
    {
        const QStringList expected = {"/v1/user/login", "/v1/user/register", "/v1/user/updatePassword",
                                      "/v1/user/findPassword", "/v1/user/validatePassword", "/v1/user/newPassword",
                                      "/v1/file/upload", "/v1/driver/macro/config/save", "/v1/driver/config2/save",
                                      "/v1/driver/config2/get", "/v1/driver/macro/config/get", "/v1/driver/version"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(TKAccountManage::getRequestPath(i), expected[i]);
        QCOMPARE(TKAccountManage::getRequestPath(12), QString());
        QCOMPARE(TKAccountManage::getRequestPath(-1), QString());
    }

    // Bodies are compared byte for byte, so each expected body lists its keys in sorted order with
    // no spaces, e.g. "captcha" before "email". The macro path row sends an empty object (no
    // configType key), while the macro save row keeps configType as an empty string.
    void jsonRequestsAsSeen_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("login") << Login << QByteArray("/v1/user/login")
                               << QByteArray("{\"email\":\"me@example.com\",\"password\":\"secretPw1\"}");
        QTest::newRow("register") << Register << QByteArray("/v1/user/register")
                                  << QByteArray("{\"email\":\"me@example.com\",\"nickname\":\"小明\",\"password\":\"secretPw1\",\"rePassword\":\"secretPw1\"}");
        QTest::newRow("change password") << UpdatePassword << QByteArray("/v1/user/updatePassword")
                                         << QByteArray("{\"email\":\"me@example.com\",\"password\":\"oldPw123\",\"rePassword\":\"newPw456\"}");
        QTest::newRow("send code") << FindPassword << QByteArray("/v1/user/findPassword")
                                   << QByteArray("{\"email\":\"me@example.com\"}");
        QTest::newRow("check code") << Validate << QByteArray("/v1/user/validatePassword")
                                    << QByteArray("{\"captcha\":\"123456\",\"email\":\"me@example.com\"}");
        QTest::newRow("new password") << NewPass << QByteArray("/v1/user/newPassword")
                                      << QByteArray("{\"captcha\":\"123456\",\"email\":\"me@example.com\",\"password\":\"newPw456\"}");
        QTest::newRow("save configuration archive") << SaveLocal << QByteArray("/v1/driver/config2/save")
                                                    << QByteArray("{\"configContent\":\"\",\"configType\":\"falcon\",\"filePath\":\"http://h/f.zip\"}");
        QTest::newRow("save macro archive") << SaveMacro << QByteArray("/v1/driver/macro/config/save")
                                            << QByteArray("{\"configContent\":\"\",\"configType\":\"\",\"filePath\":\"http://h/f.zip\"}");
        QTest::newRow("configuration archive path") << PathModel << QByteArray("/v1/driver/config2/get")
                                                    << QByteArray("{\"configType\":\"falcon\"}");
        QTest::newRow("macro archive path") << PathMacro << QByteArray("/v1/driver/macro/config/get") << QByteArray("{}");
    }

    void jsonRequestsAsSeen()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        // Stored first so every kind, logins included, sends this token in Authorization, which is
        // checked against the server's view below.
        OperateToken().SetToken("tok-abcdefghijk");
        // A login's text is the nickname.
        Reply ok = Reply::json("{\"code\":0,\"msg\":\"ok\",\"data\":{\"nickname\":\"ok\"}}");
        ok.headers.append({QByteArray("Authorization"), QByteArray("tok-abcdefghijk")}); // a login stores only with a token
        // One queued reply answers the one request; requestCount then proves nothing else went
        // out. With msg and nickname both "ok", a single text check fits logins and every other
        // kind alike.
        m_fx->server().enqueueReply(ok);
        Sent sent = send(kind);
        QSignalSpy spy(sent.request.get(), sent.signal);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), 0);
        // msgIndex is 1 for most kinds and 2 for the archive path request.
        QCOMPARE(spy[0][sent.msgIndex].toString(), QString("ok"));
        QCOMPARE(m_fx->server().requestCount(), 1);
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, path);
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(seen.header("Authorization"), QByteArray("tok-abcdefghijk"));
        QCOMPARE(seen.body, body);
    }

    // "OtherConfig" is neither archive type, so the first call posts nothing and emits nothing;
    // only the "LocalConfig" call reaches the per-path reply, giving one signal and one request.
    void unknownArchiveTypeSendsNothing()
    {
        m_fx->server().setReply("/v1/driver/config2/save", Reply::json("{\"code\":0,\"msg\":\"ok\"}"));
        SaveConfigInfo request;
        QSignalSpy spy(&request, &SaveConfigInfo::sigSaveConfRet);
        request.TkSaveConfigInfoJson("http://h/f.zip", "falcon", "OtherConfig");
        request.TkSaveConfigInfoJson("http://h/f.zip", "falcon", "LocalConfig");
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

    // reset makes the server drop the connection instead of answering; code and msg are what the
    // result signal must carry for that row.
    void repliesReadAsTheFamilyReadsThem_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        // The full network text goes with transport or HTTP status failures and the server text
        // with bodies the client cannot read, while register's failures carry only "Network
        // Error".
        const QString network = "Network Error, please try again later";
        const QString server = "Server error, please try again later";
        QTest::newRow("login refused") << Login << QByteArray("{\"code\":10003,\"msg\":\"邮箱或密码错误\"}") << 200 << false
                                       << 10003 << "邮箱或密码错误";
        // A missing code reads as 10 for a login (an array body as 10 with empty text), but as 0
        // for saves and path requests. A code given as text or a fraction is a server error; a
        // non-text msg reads as empty; status 500 is a network error even with code 0 in the body.
        QTest::newRow("login without code") << Login << QByteArray("{\"msg\":\"m\"}") << 200 << false << 10 << "m";
        QTest::newRow("login array") << Login << QByteArray("[]") << 200 << false << 10 << "";
        QTest::newRow("register, connection reset") << Register << QByteArray() << 200 << true << -1 << "Network Error";
        QTest::newRow("register, 500") << Register << QByteArray("{\"code\":0}") << 500 << false << -1 << "Network Error";
        QTest::newRow("send code, 404") << FindPassword << QByteArray() << 404 << false << -1 << network;
        QTest::newRow("check code, not json") << Validate << QByteArray("<html>") << 200 << false << -1 << server;
        QTest::newRow("code as text") << NewPass << QByteArray("{\"code\":\"0\",\"msg\":\"ok\"}") << 200 << false << -1 << server;
        QTest::newRow("fractional code") << NewPass << QByteArray("{\"code\":0.5,\"msg\":\"ok\"}") << 200 << false << -1 << server;
        QTest::newRow("msg not text") << UpdatePassword << QByteArray("{\"code\":10012,\"msg\":7}") << 200 << false << 10012 << "";
        QTest::newRow("save without code") << SaveLocal << QByteArray("{\"msg\":\"m\"}") << 200 << false << 0 << "m";
        QTest::newRow("path array") << PathMacro << QByteArray("[]") << 200 << false << 0 << "";
    }

    void repliesReadAsTheFamilyReadsThem()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, reset);
        QFETCH(int, code);
        QFETCH(QString, msg);
        // Set per path, not queued: Qt sends a request again once after a reset connection.
        const Reply reply = reset ? Reply::reset() : Reply::json(body, status);
        // Every path a row can reach gets the same reply, so the row's Kind alone decides which
        // path is used.
        for (const char *path : {"/v1/user/login", "/v1/user/register", "/v1/user/updatePassword", "/v1/user/findPassword",
                                 "/v1/user/validatePassword", "/v1/user/newPassword", "/v1/driver/config2/save",
                                 "/v1/driver/macro/config/get"})
            m_fx->server().setReply(path, reply);
        Sent sent = send(kind);
        QSignalSpy spy(sent.request.get(), sent.signal);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), code);
        QCOMPARE(spy[0][sent.msgIndex].toString(), msg);
    }

    // configType is read at the top level and filePath inside data. The last row pads a valid
    // answer with 1 MiB of spaces, which the request gives up on: code -1, network text, empty
    // type and path.
    void archivePathRepliesCarryTypeAndPath_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QVariantList>("signal");
        QTest::newRow("stored macro archive")
            << QByteArray("{\"code\":0,\"msg\":\"m\",\"configType\":\"macro\",\"data\":{\"filePath\":\"http://h/a.zip\"}}")
            << QVariantList({0, "macro", "m", "http://h/a.zip"});
        QTest::newRow("refusal keeps the type")
            << QByteArray("{\"code\":10011,\"msg\":\"登录超时\",\"configType\":\"falcon\"}")
            << QVariantList({10011, "falcon", "登录超时", ""});
        // A non-text configType and a data that is not an object both read as empty, while code 0
        // still comes through.
        QTest::newRow("wrong types read as empty")
            << QByteArray("{\"code\":0,\"configType\":5,\"data\":\"http://h/a.zip\"}") << QVariantList({0, "", "", ""});
        QTest::newRow("no data") << QByteArray("{\"code\":0,\"msg\":\"m\"}") << QVariantList({0, "", "m", ""});
        QTest::newRow("answer beyond the bound")
            << QByteArray("{\"code\":0,\"msg\":\"m\",\"configType\":\"macro\",\"data\":{\"filePath\":\"http://h/a.zip\"}}")
                   + QByteArray(1024 * 1024, ' ')
            << QVariantList({-1, "", "Network Error, please try again later", ""});
    }

    void archivePathRepliesCarryTypeAndPath()
    {
        QFETCH(QByteArray, body);
        QFETCH(QVariantList, signal);
        m_fx->server().enqueueReply(Reply::json(body));
        GetDownLoadFilePath request;
        QSignalSpy spy(&request, &GetDownLoadFilePath::sig_DownLoadFilePathRet);
        // An empty type asks for the macro archive's path.
        request.TkDownLoadFilePathJson("");
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0], signal);
    }

    // An answer that trickles in ends at the request's deadline, counted from its start.
    void tricklingAnswerEndsAtTheDeadline()
    {
        m_fx->server().enqueueReply(
            Reply::trickle("{\"code\":0,\"msg\":\"m\",\"configType\":\"macro\",\"data\":{\"filePath\":\"http://h/a.zip\"}}", 25));
        GetDownLoadFilePath request;
        QCOMPARE(request.transferTimeout(), 30000); // what a run of the program uses
        // The deadline is cut to 500 ms so the slowly sent answer cannot complete in time; the 20
        // s wait below leaves room for the failure to arrive.
        request.setTransferTimeout(500);
        QSignalSpy spy(&request, &GetDownLoadFilePath::sig_DownLoadFilePathRet);
        request.TkDownLoadFilePathJson("");
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
        QCOMPARE(spy[0], QVariantList({-1, "", "Network Error, please try again later", ""}));
    }

    // A login is stored only when the code is 0, the body is JSON and an Authorization header came
    // back; the header name is matched regardless of case, and an accepted body without a token
    // reads as a server error and stores nothing.
    void loginStoresOnlyAcceptedLogins_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<bool>("stored");
        const QByteArray accepted = "{\"code\":0,\"msg\":\"成功\",\"data\":{\"nickname\":\"小明同学\"}}";
        QTest::newRow("accepted") << accepted << QByteArray("Authorization") << 0 << "小明同学" << true;
        QTest::newRow("header in lower case") << accepted << QByteArray("authorization") << 0 << "小明同学" << true;
        QTest::newRow("refusal carrying a token") << QByteArray("{\"code\":10003,\"msg\":\"邮箱或密码错误\"}")
                                                  << QByteArray("Authorization") << 10003 << "邮箱或密码错误" << false;
        QTest::newRow("not json carrying a token") << QByteArray("<html>") << QByteArray("Authorization") << -1
                                                   << "Server error, please try again later" << false;
        QTest::newRow("accepted without a token") << accepted << QByteArray() << -1
                                                  << "Server error, please try again later" << false;
    }

    void loginStoresOnlyAcceptedLogins()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, header);
        QFETCH(int, code);
        QFETCH(QString, msg);
        QFETCH(bool, stored);
        {
            // Values of an earlier login, which a refused or unreadable login must leave exactly
            // as they were.
            OperateToken before;
            before.SetToken("tok-previous-login");
            before.SetEmail("earlier@example.com");
            before.SetNickName("earlier");
        }
        Reply reply = Reply::json(body);
        if (!header.isEmpty())
            reply.headers.append({header, "tok-fresh-0123456789"});
        m_fx->server().enqueueReply(reply);

        // Collects log output while the login runs, so the checks below can show the token, the
        // password and the e-mail address never reach the log.
        LogCapture log;
        LoginAccount login;
        QSignalSpy spy(&login, &LoginAccount::sigLoginRet);
        login.TkPostLoginJson("me@example.com", "secretPw1");
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0], QVariantList({code, msg}));

        OperateToken after;
        QCOMPARE(after.GetToken(), QString(stored ? "tok-fresh-0123456789" : "tok-previous-login"));
        QCOMPARE(after.GetEmail(), QString(stored ? "me@example.com" : "earlier@example.com"));
        QCOMPARE(after.GetNickName(), QString(stored ? "小明同学" : "earlier"));
        // Synced before the raw read so the check sees what is actually on disk; neither the fresh
        // nor the earlier token may appear there in plain text.
        QSettings(systemIniPath(), QSettings::IniFormat).sync();
        const QByteArray onDisk = readRaw(systemIniPath());
        QVERIFY(!onDisk.contains("tok-fresh-0123456789"));
        QVERIFY(!onDisk.contains("tok-previous-login"));
        QVERIFY(log.matching("tok-fresh-0123456789").isEmpty());
        QVERIFY(log.matching("secretPw1").isEmpty());
        QVERIFY(log.matching("me@example.com").isEmpty());
    }

    // Every real run: no application folder and no key folder set by a test. The login runs
    // in a program of its own, started from its own folder with its own home.
    void loginStoredWithNothingOverridden()
    {
        QTemporaryDir run;
        QVERIFY(run.isValid());
        // The login program is copied into the temporary folder so its own folder, the one holding
        // system/service.ini, is this run's folder.
        const QString program = copyProgramInto(QStringLiteral(LOGIN_SESSION_PROGRAM), run.path());
        QVERIFY(!program.isEmpty());
        QVERIFY(QDir().mkpath(run.filePath("system")));
        {
            QSettings ini(run.filePath("system/service.ini"), QSettings::IniFormat);
            ini.setValue("Service/cloudBaseUrl", m_fx->server().baseUrl());
        }
        Reply accepted = Reply::json("{\"code\":0,\"msg\":\"成功\",\"data\":{\"nickname\":\"小明\"}}");
        accepted.headers.append({QByteArray("Authorization"), QByteArray("tok-real-run-0123456789")});
        // Set per path so a repeated request would still be answered.
        m_fx->server().setReply("/v1/user/login", accepted);

        // The arguments are the values the program compares its stored login against; HOME and
        // XDG_CONFIG_HOME point into the temporary folder so the key file lands there and not in
        // the real user's folders.
        ChildProcess child(program, {"me@example.com", "secretPw1", "tok-real-run-0123456789", "小明"},
                           {{"HOME", QFile::encodeName(run.filePath("home"))},
                            {"XDG_CONFIG_HOME", QFile::encodeName(run.filePath("config"))}});
        QVERIFY(child.started());
        // The server answers from this event loop; waitid with WNOWAIT leaves the reaping to
        // the child object. A lock-up ends at the guard.
        QTRY_VERIFY_WITH_TIMEOUT(hasEnded(child.pid()), 120000);
        // Exit 0 means the login was accepted and read back; the ini then has an INFO section with
        // no token text, and the key file exists under the configuration folder.
        QCOMPARE(child.exitCode(10000), 0);
        const QByteArray ini = readRaw(run.filePath("system/system.ini"));
        QVERIFY(ini.contains("[INFO]"));
        QVERIFY(!ini.contains("tok-real-run"));
        QVERIFY(QFileInfo(run.filePath("config/CorvoDriver/token.key")).isFile());
    }

    void uploadSendsTheZippedFolder_data()
    {
        QTest::addColumn<bool>("macro");
        QTest::addColumn<QByteArray>("fileName");
        QTest::newRow("macro folder") << true << QByteArray("MacroFiles.zip");
        QTest::newRow("model folder") << false << QByteArray("LocalFile.zip");
    }

    void uploadSendsTheZippedFolder()
    {
        QFETCH(bool, macro);
        QFETCH(QByteArray, fileName);
        // The token is sent inside the file part's headers, not the request's own headers, as the
        // checks below show.
        OperateToken().SetToken("tok-upload-123456");
        const QString folder = m_fx->appDir().filePath("ConfigFiles/MacroFiles");
        QVERIFY(writeRaw(folder + "/默认文件夹/宏1.json", "{\"Name\":\"宏1\"}"));
        m_fx->server().enqueueReply(Reply::json("{\"code\":0,\"msg\":\"成功\",\"data\":{\"filePath\":\"http://h/u.zip\"}}"));

        UploadFile upload;
        QSignalSpy spy(&upload, &UploadFile::sigUploadFileRet);
        // macro chooses the archive name: MacroFiles.zip when true, LocalFile.zip otherwise,
        // whatever the folder is called.
        upload.uploadFolderAsZip(folder, macro);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0], QVariantList({0, "成功", "http://h/u.zip"}));

        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.path, QByteArray("/v1/file/upload"));
        QVERIFY(!seen.hasHeader("Authorization"));
        QCOMPARE(seen.parts.size(), 1);
        QCOMPARE(seen.parts[0].name, QByteArray("file"));
        QCOMPARE(seen.parts[0].fileName, fileName);
        QCOMPARE(seen.parts[0].header("Authorization"), QByteArray("tok-upload-123456"));
        // The archive stays beside its folder and is what went out.
        QCOMPARE(seen.parts[0].body, readRaw(folder + ".zip"));
        // The archive must unpack again, with nested non-ASCII folder and file names, to the same
        // content.
        QVERIFY(!SafeArchive::extractInto(folder + ".zip", m_fx->appDir().filePath("check")).isEmpty());
        QCOMPARE(readRaw(m_fx->appDir().filePath("check/默认文件夹/宏1.json")), QByteArray("{\"Name\":\"宏1\"}"));
    }

    void secondUploadWhileOneIsInFlightIsRefused()
    {
        const QString folder = m_fx->appDir().filePath("ConfigFiles/MacroFiles");
        QVERIFY(writeRaw(folder + "/a.json", "{}"));
        Reply first = Reply::json("{\"code\":0,\"msg\":\"first\",\"data\":{\"filePath\":\"http://h/1.zip\"}}");
        m_fx->server().enqueueReply(first);
        m_fx->server().enqueueReply(Reply::json("{\"code\":0,\"msg\":\"third\",\"data\":{\"filePath\":\"http://h/3.zip\"}}"));
        UploadFile upload;
        QSignalSpy spy(&upload, &UploadFile::sigUploadFileRet);
        // The first upload is still in flight, so the second call is refused with a debug message
        // and sends nothing; the third call, made after the first answer, gets the queued "third"
        // reply.
        upload.uploadFolderAsZip(folder, true);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("UploadFile: an upload is in flight, refused.*"));
        upload.uploadFolderAsZip(folder, false);
        QTRY_COMPARE(spy.count(), 1);
        upload.uploadFolderAsZip(folder, false);
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy[1][1].toString(), QString("third"));
        QCOMPARE(m_fx->server().requestCount(), 2);
        // The third call used macro false, so its part is named LocalFile.zip.
        QCOMPARE(m_fx->server().requests()[1].parts[0].fileName, QByteArray("LocalFile.zip"));
    }

    void failedZipSendsNothingAndSaysNothing()
    {
        m_fx->server().setReply("/v1/file/upload", Reply::json("{\"code\":0,\"msg\":\"ok\",\"data\":{\"filePath\":\"http://h/u.zip\"}}"));
        const QString folder = m_fx->appDir().filePath("ConfigFiles/MacroFiles");
        UploadFile upload;
        QSignalSpy spy(&upload, &UploadFile::sigUploadFileRet);
        QTest::ignoreMessage(QtDebugMsg, "compressDir file failed");
        // Zipping a missing folder fails, and that call neither posts nor emits; only the second
        // call, once the folder exists, produces the one request and one signal.
        upload.uploadFolderAsZip(folder, true); // no such folder yet
        QVERIFY(writeRaw(folder + "/a.json", "{}"));
        upload.uploadFolderAsZip(folder, true);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

    // The whole account life against the service's state: register, log in, reset the
    // password by e-mailed code, log in with the new one.
    void accountLifeAgainstTheService()
    {
        // The service state answers with its own account rules; registering the same e-mail again
        // gives 10006.
        CloudServiceState service(m_fx->server());
        RegisterAccount reg;
        QSignalSpy registered(&reg, &RegisterAccount::sigRegisterRet);
        reg.TkPostRegisiterJson("小明", "me@example.com", "firstPw1", "firstPw1");
        QTRY_COMPARE(registered.count(), 1);
        QCOMPARE(registered[0][0].toInt(), 0);
        reg.TkPostRegisiterJson("小明", "me@example.com", "firstPw1", "firstPw1");
        QTRY_COMPARE(registered.count(), 2);
        QCOMPARE(registered[1][0].toInt(), 10006);

        FindPasswd find;
        QSignalSpy sent(&find, &FindPasswd::sigFindPwdRet);
        find.TkFindPasswdJson("me@example.com");
        QTRY_COMPARE(sent.count(), 1);
        QCOMPARE(sent[0][0].toInt(), 0);
        // The code the service would have e-mailed, read straight from its state.
        const QString captcha = service.lastCaptcha("me@example.com");
        ValidatePassword validate;
        QSignalSpy checked(&validate, &ValidatePassword::sigValidateCodeRet);
        // Both checks are in flight together, so their answers may come back in either order; the
        // set holds 10017 for the wrong code and 0 for the right one.
        validate.TkValidatePasswordJson("me@example.com", "000000");
        validate.TkValidatePasswordJson("me@example.com", captcha);
        QTRY_COMPARE(checked.count(), 2);
        QCOMPARE(QSet<int>({checked[0][0].toInt(), checked[1][0].toInt()}), QSet<int>({10017, 0}));
        NewPassword renew;
        QSignalSpy renewed(&renew, &NewPassword::sigAlterPwdRet);
        renew.TkNewPasswordJson("me@example.com", captcha, "secondPw2");
        QTRY_COMPARE(renewed.count(), 1);
        QCOMPARE(renewed[0][0].toInt(), 0);

        LoginAccount login;
        QSignalSpy loggedIn(&login, &LoginAccount::sigLoginRet);
        // The old password is refused with 10003 after the reset; the new one logs in and the
        // signal's text is the nickname given at registration.
        login.TkPostLoginJson("me@example.com", "firstPw1");
        QTRY_COMPARE(loggedIn.count(), 1);
        QCOMPARE(loggedIn[0], QVariantList({10003, "邮箱或密码错误"}));
        login.TkPostLoginJson("me@example.com", "secondPw2");
        QTRY_COMPARE(loggedIn.count(), 2);
        QCOMPARE(loggedIn[1], QVariantList({0, "小明"}));
        QVERIFY(OperateToken().GetToken().startsWith("tok-"));
    }

    // Upload, register, ask where it lies and fetch it back, with the token of a login.
    void archiveRoundTripAgainstTheService()
    {
        CloudServiceState service(m_fx->server());
        service.addAccount("me@example.com", "secretPw1", "me");
        // Account and token are made directly in the service state, skipping a login request.
        OperateToken().SetToken(service.issueToken("me@example.com"));
        const QString folder = m_fx->appDir().filePath("ConfigFiles/MacroFiles");
        QVERIFY(writeRaw(folder + "/默认文件夹/宏1.json", "{}"));

        UploadFile upload;
        QSignalSpy uploaded(&upload, &UploadFile::sigUploadFileRet);
        upload.uploadFolderAsZip(folder, true);
        QTRY_COMPARE(uploaded.count(), 1);
        // The upload signal is (code, message, URL), so the stored file's address is at index 2.
        const QString url = uploaded[0][2].toString();
        QVERIFY(url.startsWith(m_fx->server().baseUrl() + "/files/"));

        SaveConfigInfo save;
        QSignalSpy saved(&save, &SaveConfigInfo::sigSaveConfRet);
        save.TkSaveConfigInfoJson(url, "", "MacroConfig");
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saved[0][0].toInt(), 0);

        GetDownLoadFilePath where;
        QSignalSpy found(&where, &GetDownLoadFilePath::sig_DownLoadFilePathRet);
        where.TkDownLoadFilePathJson("");
        where.TkDownLoadFilePathJson("falcon");
        QTRY_COMPARE(found.count(), 2);
        // Both path requests are in flight together and may answer in either order, so the answers
        // are told apart by their type field; only the macro archive was saved, so the model path
        // is empty.
        QVariantList macro = found[0][1].toString() == "macro" ? found[0] : found[1];
        QVariantList model = found[0][1].toString() == "macro" ? found[1] : found[0];
        QCOMPARE(macro, QVariantList({0, "macro", "成功", url}));
        QCOMPARE(model, QVariantList({0, "falcon", "成功", ""}));

        FileDownloader downloader;
        QSignalSpy fetched(&downloader, &FileDownloader::downloaded);
        downloader.startDownload(url);
        QTRY_COMPARE(fetched.count(), 1);
        // What is fetched back is byte for byte the archive that was uploaded beside the folder.
        QCOMPARE(downloader.getDownloadedData(), readRaw(folder + ".zip"));

        // Once the service drops all tokens, the same save is refused with 10011.
        service.expireTokens();
        save.TkSaveConfigInfoJson(url, "", "MacroConfig");
        QTRY_COMPARE(saved.count(), 2);
        QCOMPARE(saved[1][0].toInt(), 10011);
    }

    void versionRequestsAsSeen_data()
    {
        QTest::addColumn<bool>("firmware");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("firmware, logged in") << true << "tok-abcdefghijk" << QByteArray("tok-abcdefghijk")
                                             << QByteArray("{\"versionType\":\"falcon-firmware\"}");
        // With no token stored, the request sends the text "NULL" in Authorization.
        QTest::newRow("software, no token") << false << QString() << QByteArray("NULL")
                                            << QByteArray("{\"versionType\":\"falcon-software\"}");
    }

    void versionRequestsAsSeen()
    {
        QFETCH(bool, firmware);
        QFETCH(QString, token);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, body);
        if (!token.isEmpty()) {
            OperateToken t;
            t.SetToken(token);
        }
        m_fx->server().enqueueReply(Reply::json("{\"code\":0,\"msg\":\"ok\",\"data\":{\"version\":\"1.2\","
                                                "\"downloadUrl\":\"http://h/fw.bin\",\"versionDate\":\"2024-05-01\"}}"));
        LastVersion request;
        QSignalSpy spy(&request, &LastVersion::sigLastVersionRet);
        if (firmware)
            request.TkLastFirmVersionJson("falcon");
        else
            QVERIFY(QMetaObject::invokeMethod(&request, "TkLastSoftwareVersionJson", Q_ARG(QString, "falcon")));
        QTRY_COMPARE(spy.count(), 1);
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QByteArray("/v1/driver/version"));
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(seen.header("Authorization"), authorization);
        QCOMPARE(seen.body, body);
        QCOMPARE(spy[0], QVariantList({0, "ok", "1.2", "http://h/fw.bin", "2024-05-01"}));
    }

    void versionReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QVariantList>("signal");
        // A missing field reads as empty text; an array is code 0 with every field empty; a body
        // that is not JSON is a server error, and status 500 a network error even though its body
        // names a version.
        QTest::newRow("no versionDate") << QByteArray("{\"code\":0,\"msg\":\"m\",\"data\":{\"version\":\"2\"}}") << 200
                                        << QVariantList({0, "m", "2", "", ""});
        QTest::newRow("array") << QByteArray("[]") << 200 << QVariantList({0, "", "", "", ""});
        QTest::newRow("service refusal") << QByteArray("{\"code\":10003,\"msg\":\"no\"}") << 200
                                         << QVariantList({10003, "no", "", "", ""});
        QTest::newRow("not json") << QByteArray("<html>") << 200
                                  << QVariantList({-1, "Server error, please try again later", "", "", ""});
        QTest::newRow("500") << QByteArray("{\"code\":0,\"data\":{\"version\":\"9\"}}") << 500
                             << QVariantList({-1, "Network Error, please try again later", "", "", ""});
    }

    void versionReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QVariantList, signal);
        m_fx->server().enqueueReply(Reply::json(body, status));
        LastVersion request;
        QSignalSpy spy(&request, &LastVersion::sigLastVersionRet);
        request.TkLastFirmVersionJson("osprey");
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0], signal);
    }

    void fileDownloaderOutcomes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("status");
        QTest::newRow("stored file") << "/update/Nuc123.bin" << true << 200;
        QTest::newRow("404 error page") << "/missing" << false << 404;
        QTest::newRow("500 error page") << "/broken" << false << 500;
        QTest::newRow("reset") << "/reset" << false << 0;
    }

    void fileDownloaderOutcomes()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(int, status);
        // Length given explicitly since the data starts with binary bytes; the reply to /reset has
        // no HTTP status, so statusCode stays 0.
        m_fx->server().serveFile("/update/Nuc123.bin", QByteArray("\x01\x02firmware", 10));
        m_fx->server().setReply("/missing", Reply::raw(404, "<html>not found</html>", "text/html"));
        m_fx->server().setReply("/broken", Reply::raw(500, "<html>oops</html>", "text/html"));
        m_fx->server().setReply("/reset", Reply::reset()); // every try, Qt retries once
        FileDownloader downloader;
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        downloader.startDownload(m_fx->server().baseUrl() + path);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(downloader.succeeded(), ok);
        QCOMPARE(downloader.statusCode(), status);
        QCOMPARE(downloader.error() == QNetworkReply::NoError, ok);
        QCOMPARE(downloader.getDownloadedData(), ok ? QByteArray("\x01\x02firmware", 10) : QByteArray());
        // A download never sends the stored token, whatever the address.
        QVERIFY(!m_fx->server().lastRequest().hasHeader("Authorization"));
    }

    // Every download is bounded in size and time; one written into a file lands there only
    // whole, and a failed one leaves the file as it was.
    void fileDownloaderBounds_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("intoFile");
        QTest::addColumn<bool>("trickle");
        QTest::addColumn<bool>("ok");
        // 64 KiB: exactly at the bound succeeds and one byte more fails, into memory or into a
        // file alike.
        const int bound = 64 * 1024;
        QTest::newRow("at the bound") << bound << false << false << true;
        QTest::newRow("one byte more") << bound + 1 << false << false << false;
        QTest::newRow("into a file at the bound") << bound << true << false << true;
        QTest::newRow("into a file, one byte more") << bound + 1 << true << false << false;
        QTest::newRow("trickling") << 400 << false << true << false;
        QTest::newRow("trickling into a file") << 400 << true << true << false;
    }

    void fileDownloaderBounds()
    {
        QFETCH(int, size);
        QFETCH(bool, intoFile);
        QFETCH(bool, trickle);
        QFETCH(bool, ok);
        const QByteArray body(size, 'z');
        m_fx->server().enqueueReply(trickle ? Reply::trickle(body, 25) : Reply::raw(200, body));
        const QString target = m_fx->appDir().filePath("MacroFiles.zip");
        // The target holds "old archive" first, so a failed download into it can be seen to leave
        // it untouched.
        QVERIFY(writeRaw(target, "old archive"));
        FileDownloader downloader;
        QCOMPARE(downloader.transferTimeout(), 30000); // what a run of the program uses
        downloader.setMaximumSize(64 * 1024);
        if (trickle)
            downloader.setTransferTimeout(500);
        if (intoFile)
            downloader.setTargetFile(target);
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        downloader.startDownload(m_fx->server().baseUrl() + "/files/1/MacroFiles.zip");
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
        QCOMPARE(downloader.succeeded(), ok);
        QCOMPARE(downloader.getDownloadedData(), ok && !intoFile ? body : QByteArray());
        QCOMPARE(readRaw(target), ok && intoFile ? body : QByteArray("old archive"));
        // Only the target itself may remain: no temporary or hidden file from the download is left
        // beside it.
        QCOMPARE(QDir(m_fx->appDir().path()).entryList({"MacroFiles.zip*"}, QDir::Files | QDir::Hidden),
                 QStringList({"MacroFiles.zip"}));
    }

    // A certificate nobody vouches for ends the request as a network error: no login is stored
    // and no byte is taken as a download. The server itself works for a client that trusts it.
    void untrustedCertificateIsNeverAccepted_data()
    {
        QTest::addColumn<bool>("login");
        QTest::newRow("login") << true;
        QTest::newRow("file download") << false;
    }

    void untrustedCertificateIsNeverAccepted()
    {
        QFETCH(bool, login);
        UntrustedTlsServer service("HTTP/1.1 200 OK\r\nAuthorization: tok-stolen-0123456789\r\n"
                                   "Content-Type: application/json\r\nContent-Length: 57\r\nConnection: close\r\n\r\n"
                                   "{\"code\":0,\"msg\":\"ok\",\"data\":{\"nickname\":\"mallory-12345\"}}");
        QVERIFY(service.start());
        {
            // A socket that trusts the server's own certificate completes the handshake, showing
            // the server works and only trust is missing for the program.
            QSslSocket trusting;
            QSslConfiguration config = trusting.sslConfiguration();
            config.setCaCertificates({UntrustedTlsServer::certificate()});
            trusting.setSslConfiguration(config);
            QSignalSpy encrypted(&trusting, &QSslSocket::encrypted);
            trusting.connectToHostEncrypted("127.0.0.1", service.serverPort());
            QTRY_COMPARE(encrypted.count(), 1);
        }
        // Connections are counted before the request, so the later check proves the program did
        // reach the server.
        const int before = service.connections;

        if (login) {
            // service.ini now names the TLS server; it is synced so the login reads the new
            // address.
            QSettings ini(m_fx->appDir().filePath("system/service.ini"), QSettings::IniFormat);
            ini.setValue("Service/cloudBaseUrl", service.baseUrl());
            ini.sync();
            LoginAccount request;
            QSignalSpy spy(&request, &LoginAccount::sigLoginRet);
            request.TkPostLoginJson("me@example.com", "secretPw1");
            QTRY_COMPARE(spy.count(), 1);
            QCOMPARE(spy[0], QVariantList({-1, QString("Network Error, please try again later")}));
            OperateToken stored;
            // "NULL" is what OperateToken gives when nothing has been stored, so the returned
            // token and nickname were never kept.
            QCOMPARE(stored.GetToken(), QString("NULL"));
            QCOMPARE(stored.GetNickName(), QString("NULL"));
        } else {
            FileDownloader downloader;
            QSignalSpy spy(&downloader, &FileDownloader::downloaded);
            downloader.startDownload(service.baseUrl() + "/files/1/MacroFiles.zip");
            QTRY_COMPARE(spy.count(), 1);
            QVERIFY(!downloader.succeeded());
            QVERIFY(downloader.getDownloadedData().isEmpty());
        }
        QVERIFY(service.connections > before);
        // No request byte reached the server, so the e-mail and password were never sent over the
        // untrusted connection.
        QCOMPARE(service.received, QByteArray());
    }

    void fileDownloaderRefusesNonWebAddress()
    {
        FileDownloader downloader;
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FileDownloader: refused.*"));
        // A file address is refused with a warning: the signal still comes once, with no data and
        // no request to the server.
        downloader.startDownload("file:///etc/passwd");
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(!downloader.succeeded());
        QVERIFY(downloader.getDownloadedData().isEmpty());
        QCOMPARE(m_fx->server().requestCount(), 0);
    }
};

// Runs the tests under a QCoreApplication with no widgets.
QTEST_GUILESS_MAIN(TestAccountRequests)
#include "tst_AccountRequests.moc"
