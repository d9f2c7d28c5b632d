#pragma once

#include "cloud/TKAccountManage.h"

#include <QFile>
#include <QPointer>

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
    // the archive of the upload in flight stays open until its reply, its deadline or
    // abortUpload().
    Q_INVOKABLE void uploadFolderAsZip(QString fileName, bool state);
    // Ends the upload in flight, if any, without a result: whoever asked for it has given up
    // waiting. The archive is released and the next upload is taken.
    Q_INVOKABLE void abortUpload();

signals:
    void sigUploadFileRet(int rCode, QString rMsg, QString path);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);

private:
    void releaseArchive();

    std::unique_ptr<QFile> m_pFile;
    QPointer<QNetworkReply> m_reply; // the upload in flight
};
