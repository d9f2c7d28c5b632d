#pragma once

#include <QJsonObject>

// Reading the common members of a service reply. A "msg" counts only when it is text, and a
// "code" that is present but not a number never reads as success.
namespace ServiceReply {

inline bool hasMsg(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("msg")).isString();
}

inline bool codeIsZero(const QJsonObject &reply)
{
    const QJsonValue code = reply.value(QStringLiteral("code"));
    if (code.isUndefined())
        return true;
    return code.isDouble() && code.toDouble() == 0.0;
}

} // namespace ServiceReply
