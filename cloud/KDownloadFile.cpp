/*
 * Fetches a shared item's file with GET and hands the record, bytes and save path it was given
 * back to a one-shot callback; nothing is written to disk here.
 */
#include "cloud/KDownloadFile.h"

#include "profile/stores/StoreCommon.h"

KDownloadFile::KDownloadFile()
{
    setMaximumReplySize(ShareFileSizeLimit);
}

KDownloadFile::~KDownloadFile()
{
    disconnect(&manager(), nullptr, this, nullptr);
}

void KDownloadFile::downloadFile(TransferModel model, Callback callback, QString savePath)
{
    if (refuseWhenBusy(model.fileUrl))
        return;
    m_callback = std::move(callback);
    m_model = std::move(model);
    m_savePath = std::move(savePath);
    get(m_model.fileUrl);
}

void KDownloadFile::requestFinished(QNetworkReply *reply, QByteArray body, int statusCode)
{
    Callback callback = KHttp::takeCallback(m_callback);
    if (!callback)
        return;
    // Copied before the callback runs, since the callback may start the next download and replace
    // these members.
    const TransferModel model = m_model;
    const QString savePath = m_savePath;
    // A non-200 answer names its status, e.g. 404 gives "statusCode:404", and carries no data.
    if (replyHasError(reply))
        callback(false, QString(), model, QByteArray(), savePath);
    else if (statusCode != 200)
        callback(false, QStringLiteral("statusCode:") + QString::number(statusCode), model, QByteArray(), savePath);
    else
        callback(true, QStringLiteral("成功"), model, body, savePath);
}
