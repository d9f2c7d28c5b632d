#pragma once

#include "cloud/TKAccountManage.h"

#include <QFile>

#include <memory>

// Zips a folder beside itself (folder + ".zip") and uploads the archive as "LocalFile.zip"
// or "MacroFiles.zip". The archive stays on disk afterwards.
class UploadFile : public TKAccountManage
{
    Q_OBJECT
public:
    explicit UploadFile(QObject *parent = nullptr);
    ~UploadFile() override;

    // state: the folder is the macro folder. A failed zip is logged and reported by no
    // signal. One upload at a time: a call while one is in flight is refused and logged, so
    // the archive of the upload in flight stays open until its reply.
    Q_INVOKABLE void uploadFolderAsZip(QString fileName, bool state);

signals:
    void sigUploadFileRet(int rCode, QString rMsg, QString path);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);

private:
    std::unique_ptr<QFile> m_pFile;
    bool m_inFlight = false;
};
