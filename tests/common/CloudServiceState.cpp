/*
 * Answers the cloud service's account, file and archive requests from in-memory state, installed
 * as the fallback handler of a TestHttpServer for as long as the object exists. handle() serves
 * stored files to GET and takes multipart uploads itself. It passes every other POST under "/v1/"
 * to account(), which checks the body and the caller's token and builds a JSON reply of code, msg
 * and optional data. The hashes are shared by both paths: logins add tokens, reset requests add
 * codes, uploads add files, and saves map an (e-mail, word) pair to a file URL.
 */
#include "common/CloudServiceState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>

namespace {

using Reply = TestHttpServer::Reply;

Reply answer(int code, const QString &msg, const QJsonObject &data = QJsonObject(),
             const QJsonObject &extra = QJsonObject())
{
    // Fields of extra are copied first, so a "code" or "msg" in it is overwritten; "data" is added
    // only when non-empty, so an empty object leaves the key out.
    QJsonObject body = extra;
    body.insert(QStringLiteral("code"), code);
    body.insert(QStringLiteral("msg"), msg);
    if (!data.isEmpty())
        body.insert(QStringLiteral("data"), data);
    return Reply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QString text(const QJsonObject &body, const char *key)
{
    // A missing or non-string value gives an empty text, which the checks below treat like an
    // empty field.
    return body.value(QLatin1String(key)).toString();
}

} // namespace

CloudServiceState::CloudServiceState(TestHttpServer &server)
    : m_server(server)
{
    // The lambda captures this, so the destructor must unset it before the object goes.
    m_server.setFallbackHandler([this](const TestHttpServer::Request &request, Reply &reply) { return handle(request, reply); });
}

CloudServiceState::~CloudServiceState()
{
    m_server.setFallbackHandler(nullptr);
}

void CloudServiceState::addAccount(const QString &email, const QString &password, const QString &nickname)
{
    // Inserting an e-mail that already exists replaces its account.
    m_accounts.insert(email, {password, nickname});
}

QString CloudServiceState::issueToken(const QString &email)
{
    // A counter starting at 1 plus a random 32-bit value written as 8 zero-padded hex digits, so
    // the first token is "tok-1-" followed by eight hex digits and no two tokens of one state
    // share a text.
    const QString token = QStringLiteral("tok-%1-%2").arg(m_nextToken++).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    m_tokens.insert(token, email);
    return token;
}

QString CloudServiceState::storedArchiveUrl(const QString &email, const QString &word) const
{
    return m_archives.value({email, word});
}

QString CloudServiceState::storeArchive(const QString &email, const QString &word, const QByteArray &bytes,
                                        const QString &name)
{
    const QString url = storeFile(name, bytes);
    m_archives.insert({email, word}, url);
    return url;
}

QByteArray CloudServiceState::fileAt(const QString &url) const
{
    if (!url.startsWith(m_server.baseUrl()))
        return QByteArray();
    // Strips the server's base URL to get the path key kept by storeFile(); a URL on another host
    // gives empty bytes.
    return m_files.value(url.mid(m_server.baseUrl().size()).toUtf8());
}

void CloudServiceState::setVersion(const QString &versionType, const QString &version, const QString &url,
                                   const QString &date)
{
    m_versions.insert(versionType, QJsonObject{{QStringLiteral("version"), version},
                                               {QStringLiteral("downloadUrl"), url},
                                               {QStringLiteral("versionDate"), date}});
}

QString CloudServiceState::storeFile(const QString &name, const QByteArray &bytes)
{
    // For the third stored file named "a b.zip" the path is "/files/3/a%20b.zip"; an empty name
    // becomes "file".
    const QByteArray path = "/files/" + QByteArray::number(m_nextFile++) + '/'
                            + QUrl::toPercentEncoding(name.isEmpty() ? QStringLiteral("file") : name);
    m_files.insert(path, bytes);
    return m_server.baseUrl() + QString::fromUtf8(path);
}

bool CloudServiceState::handle(const TestHttpServer::Request &request, Reply &reply)
{
    // Stored files are served to GET before the POST filter below.
    if (request.method == "GET" && m_files.contains(request.path)) {
        reply = Reply::raw(200, m_files.value(request.path), "application/zip");
        return true;
    }
    // Returning false tells the server this state does not answer the request.
    if (request.method != "POST" || !request.path.startsWith("/v1/"))
        return false;

    if (request.path == "/v1/file/upload") {
        if (request.parts.isEmpty()) {
            reply = answer(7, QStringLiteral("缺少必要的参数"));
            return true;
        }
        const TestHttpServer::Part &part = request.parts.first();
        // Only the first part is read, and its own Authorization header must carry a known token.
        if (emailOfToken(part.header("Authorization")).isEmpty()) {
            reply = answer(10011, QStringLiteral("登录超时"));
            return true;
        }
        const QString url = storeFile(QString::fromUtf8(part.fileName), part.body);
        // fileSize is sent as a decimal string.
        reply = answer(0, QStringLiteral("成功"),
                       {{QStringLiteral("filePath"), url}, {QStringLiteral("fileSize"), QString::number(part.body.size())}});
        return true;
    }

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString email = emailOfToken(request.header("Authorization"));
    reply = account(request.path, body, email);
    // account() gives a 404 for paths it does not know, which handle() reports as unanswered.
    return reply.status != 404;
}

TestHttpServer::Reply CloudServiceState::account(const QByteArray &path, const QJsonObject &body, const QString &email)
{
    const QString ok = QStringLiteral("成功");
    if (path == "/v1/user/login") {
        const QString who = text(body, "email");
        // The unknown e-mail is checked before the password, so an empty e-mail gives 10001; on
        // success the token travels in an Authorization header of the reply.
        if (!m_accounts.contains(who))
            return answer(10001, QStringLiteral("用户不存在"));
        if (m_accounts.value(who).password != text(body, "password"))
            return answer(10003, QStringLiteral("邮箱或密码错误"));
        Reply r = answer(0, ok, {{QStringLiteral("nickname"), m_accounts.value(who).nickname}});
        r.headers.append({"Authorization", issueToken(who).toUtf8()});
        return r;
    }
    if (path == "/v1/user/register") {
        const QString who = text(body, "email");
        // Checks run in order: empty e-mail 10013, empty password 10014, repetition mismatch
        // 10009, taken e-mail 10006.
        if (who.isEmpty())
            return answer(10013, QStringLiteral("邮箱不能为空"));
        if (text(body, "password").isEmpty())
            return answer(10014, QStringLiteral("密码不能为空"));
        if (text(body, "password") != text(body, "rePassword"))
            return answer(10009, QStringLiteral("两次密码输入不一致"));
        if (m_accounts.contains(who))
            return answer(10006, QStringLiteral("该邮箱已经注册过，请换个邮箱注册"));
        addAccount(who, text(body, "password"), text(body, "nickname"));
        return answer(0, ok);
    }
    if (path == "/v1/user/findPassword") {
        const QString who = text(body, "email");
        if (!m_accounts.contains(who))
            return answer(10001, QStringLiteral("用户不存在"));
        // Each request replaces the code for the address with a new one from 100000 to 999999.
        m_captchas.insert(who, QString::number(100000 + QRandomGenerator::global()->bounded(900000)));
        return answer(0, ok);
    }
    if (path == "/v1/user/validatePassword" || path == "/v1/user/newPassword") {
        const QString who = text(body, "email");
        // With no code on record the request fails even when the captcha sent is empty too;
        // validatePassword only checks, while newPassword also sets the password and removes the
        // code, so a code works for one reset.
        if (m_captchas.value(who).isEmpty() || m_captchas.value(who) != text(body, "captcha"))
            return answer(10017, QStringLiteral("验证码错误"));
        if (path == "/v1/user/newPassword") {
            m_accounts[who].password = text(body, "password");
            m_captchas.remove(who);
        }
        return answer(0, ok);
    }
    if (path == "/v1/driver/version") {
        // An unknown type gives an empty object, so the reply has no data key.
        const QJsonObject data = m_versions.value(text(body, "versionType"));
        return answer(0, ok, data);
    }

    // Everything below needs a login.
    const bool known = path == "/v1/user/updatePassword" || path == "/v1/driver/config2/save"
                       || path == "/v1/driver/macro/config/save" || path == "/v1/driver/config2/get"
                       || path == "/v1/driver/macro/config/get";
    // Unknown paths get the 404 before the token check, so they never answer 10011.
    if (!known)
        return Reply::raw(404, QByteArray());
    if (email.isEmpty())
        return answer(10011, QStringLiteral("登录超时"));

    if (path == "/v1/user/updatePassword") {
        Account &acc = m_accounts[email];
        // Here "password" carries the current password and "rePassword" the new one, which must
        // differ from it.
        if (acc.password != text(body, "password"))
            return answer(10003, QStringLiteral("邮箱或密码错误"));
        if (acc.password == text(body, "rePassword"))
            return answer(10007, QStringLiteral("新旧密码相同"));
        acc.password = text(body, "rePassword");
        return answer(0, ok);
    }
    const bool macro = path.startsWith("/v1/driver/macro/");
    // Macro paths share one slot per account under the word "macro"; the others are keyed by the
    // body's configType.
    const QString word = macro ? QStringLiteral("macro") : text(body, "configType");
    if (path.endsWith("/save")) {
        m_archives.insert({email, word}, text(body, "filePath"));
        return answer(0, ok);
    }
    // A get with nothing saved returns an empty filePath; configType is placed at the top level of
    // the reply, beside code and msg.
    return answer(0, ok, {{QStringLiteral("filePath"), m_archives.value({email, word})}},
                  {{QStringLiteral("configType"), word}});
}
