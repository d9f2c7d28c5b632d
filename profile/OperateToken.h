#pragma once

#include "profile/OperateIni.h"

#include <QObject>

// Account identity in group INFO of "system/system.ini". The token is stored sealed
// (TokenProtection) and is never written to the log.
class OperateToken : public QObject
{
    Q_OBJECT
public:
    explicit OperateToken(QObject *parent = nullptr);

    Q_INVOKABLE QString GetToken();
    Q_INVOKABLE QString GetEmail();
    Q_INVOKABLE QString GetNickName();
    Q_INVOKABLE void SetToken(const QString &token);
    Q_INVOKABLE void SetEmail(const QString &email);
    Q_INVOKABLE void SetNickName(const QString &nickName);

private:
    void openSystemIni();

    OperateIni m_ini;
};
