#pragma once

#include "cloud/TKAccountManage.h"

// Registers an uploaded archive as the account's stored configuration archive of a model
// ("LocalConfig") or as its stored macro archive ("MacroConfig").
class SaveConfigInfo : public TKAccountManage
{
    Q_OBJECT
public:
    explicit SaveConfigInfo(QObject *parent = nullptr);

    // Any other type sends nothing and emits nothing.
    Q_INVOKABLE void TkSaveConfigInfoJson(QString filePath, QString mouseType, QString type);

signals:
    void sigSaveConfRet(int rCode, QString rMsg);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);
};
