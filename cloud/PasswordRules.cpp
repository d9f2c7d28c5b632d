/*
 * Returns the text of the first broken rule, or an empty string. The mismatch check comes first,
 * so "abc" against "abd" reports the mismatch, and a length of 6 to 16 QString units passes.
 */
#include "cloud/PasswordRules.h"

#include <QCoreApplication>

QString newPasswordProblem(const char *context, const QString &password, const QString &repeated)
{
    if (password != repeated)
        return QCoreApplication::translate(context, "两次输入的密码不一致");
    if (password.size() < MinPasswordLength)
        return QCoreApplication::translate(context, "您输入的密码长度过短,密码长度至少为6位");
    if (password.size() > MaxPasswordLength)
        return QCoreApplication::translate(context, "您输入的密码长度过长,密码长度不得超过16位");
    return QString();
}
