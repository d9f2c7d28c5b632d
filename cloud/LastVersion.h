#pragma once

#include "cloud/TKAccountManage.h"

// Asks the service for the newest firmware or software version of a model.
class LastVersion : public TKAccountManage
{
    Q_OBJECT
public:
    explicit LastVersion(QObject *parent = nullptr);

    Q_INVOKABLE void TkLastFirmVersionJson(QString versionType);
    Q_INVOKABLE void TkLastSoftwareVersionJson(QString versionType);

signals:
    void sigLastVersionRet(int rCode, QString rMsg, QString version, QString path, QString versionDate);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);

private:
    void ask(const QString &versionType);
};
