/*
 * Reads and writes the account token, email and nickname in the system ini. Only the token passes
 * through TokenProtection, sealed on write and unsealed on read; email and nickname are stored as
 * given.
 */
#include "profile/OperateToken.h"

#include "platform/TokenProtection.h"
#include "profile/SystemIniPath.h"

OperateToken::OperateToken(QObject *parent)
    : QObject(parent)
{
    openSystemIni();
}

void OperateToken::openSystemIni()
{
    m_ini.Open(systemIniPath());
}

QString OperateToken::GetToken()
{
    const QString stored = m_ini.GetValue(QStringLiteral("/INFO/token"));
    // The "not open" sentinel is an error text, not a token: never send it to the service.
    if (stored == OperateIni::notOpenText())
        return QString();
    // The absent-key text "NULL" goes back unchanged rather than through unprotect, so callers can
    // tell a missing token from a stored one.
    if (stored == OperateIni::absentText())
        return stored;
    return TokenProtection::unprotect(stored);
}

QString OperateToken::GetEmail()
{
    // Returns OperateIni's sentinel texts as they are, unlike GetToken.
    return m_ini.GetValue(QStringLiteral("/INFO/email"));
}

QString OperateToken::GetNickName()
{
    return m_ini.GetValue(QStringLiteral("/INFO/nickName"));
}

void OperateToken::SetToken(const QString &token)
{
    m_ini.SetValue(QStringLiteral("/INFO/token"), TokenProtection::protect(token));
}

void OperateToken::SetEmail(const QString &email)
{
    m_ini.SetValue(QStringLiteral("/INFO/email"), email);
}

void OperateToken::SetNickName(const QString &nickName)
{
    m_ini.SetValue(QStringLiteral("/INFO/nickName"), nickName);
}
