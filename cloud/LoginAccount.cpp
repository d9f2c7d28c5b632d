#include "cloud/LoginAccount.h"

#include <QDebug>
#include <QNetworkReply>

namespace {

// The token comes back in a reply header; header names have no letter case.
QByteArray authorizationHeader(const QNetworkReply *reply)
{
    QByteArray value;
    const auto pairs = reply->rawHeaderPairs();
    for (const auto &pair : pairs) {
        if (pair.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            value = pair.second;
    }
    return value;
}

} // namespace

LoginAccount::LoginAccount(QObject *parent)
    : TKAccountManage(parent)
    , m_loginStore(this)
{
    connect(this, &TKAccountManage::sigFinished, this, &LoginAccount::slots_onSigFinished);
}

void LoginAccount::TkPostLoginJson(QString emailAccount, QString passwd)
{
    m_email = emailAccount;
    postJson(0, compactJson({{QStringLiteral("email"), emailAccount}, {QStringLiteral("password"), passwd}}));
}

void LoginAccount::slots_onSigFinished(QNetworkReply *reply)
{
    AccountReply r = readReply(reply, 10, tr("Network Error, please try again later"),
                               tr("Server error, please try again later"));
    if (r.read && r.code == 0)
        r.msg = r.dataText("nickname");
    // Only an accepted login is stored: a refusal that happens to carry the header must not
    // log anybody in.
    const QByteArray token = authorizationHeader(reply);
    if (r.read && r.code == 0 && !token.isEmpty()) {
        m_loginStore.SetToken(QString::fromUtf8(token));
        m_loginStore.SetEmail(m_email);
        m_loginStore.SetNickName(r.msg);
        qDebug() << "LoginAccount: login stored";
    } else if (r.read && r.code == 0) {
        // Without a token nobody is logged in; saying "success" would leave the user with a
        // logged-in look and every later request refused.
        qDebug() << "LoginAccount: accepted reply without a token, nothing stored";
        r.code = -1;
        r.msg = tr("Server error, please try again later");
    }
    emit sigLoginRet(r.code, r.msg);
}
