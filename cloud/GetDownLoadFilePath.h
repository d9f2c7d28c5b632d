#pragma once

#include "cloud/TKAccountManage.h"

// Asks where the account's stored configuration archive of a model (model word given) or its
// stored macro archive (empty text) lies.
class GetDownLoadFilePath : public TKAccountManage
{
    Q_OBJECT
public:
    explicit GetDownLoadFilePath(QObject *parent = nullptr);

    Q_INVOKABLE void TkDownLoadFilePathJson(QString mouseType);

signals:
    void sig_DownLoadFilePathRet(int rCode, QString rConfigType, QString rMsg, QString path);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);
};
