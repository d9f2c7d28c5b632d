/*
 * Performs a plain GET of one URL under a caller-chosen name and returns the body with that name
 * to a one-shot callback.
 */
#include "cloud/KDownloaderSmall.h"

namespace KHttp {

KDownloaderSmall::KDownloaderSmall(QObject *parent)
    : KBaseAPI(parent)
{
}

void KDownloaderSmall::download(const QString &url, const QString &name, Callback callback)
{
    if (refuseWhenBusy(url))
        return;
    m_callback = std::move(callback);
    m_name = name;
    get(url);
}

void KDownloaderSmall::requestFinished(QNetworkReply *reply, QByteArray body, int statusCode)
{
    // Taken out first: the callback may start the next download on this object.
    Callback callback = takeCallback(m_callback);
    if (!callback)
        return;
    // On error the message is the numeric QNetworkReply error, e.g. the ProtocolUnknownError value
    // for a refused address, whose reply is null.
    if (replyHasError(reply))
        callback(false, QString::number(replyErrorCode(reply)), m_name, QByteArray());
    else if (statusCode == 200)
        callback(true, QStringLiteral("成功"), m_name, body);
    else
        callback(false, QStringLiteral("statusCode:") + QString::number(statusCode), m_name, QByteArray());
}

} // namespace KHttp
