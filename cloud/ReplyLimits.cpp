#include "cloud/ReplyLimits.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace ReplyLimits {

void apply(QNetworkReply *reply, int deadlineMsec, qint64 maxBytes)
{
    if (maxBytes > 0) {
        const auto endWhenLarger = [reply, maxBytes](qint64 size) {
            if (size <= maxBytes || !reply->isRunning())
                return;
            qWarning() << "ReplyLimits: reply larger than" << maxBytes << "bytes, aborted" << reply->url();
            reply->abort();
        };
        // The announced length ends it before the body comes; the bytes that came end one
        // without. Progress is told at most every 100 ms, so a reply that arrives faster is
        // also measured by what waits unread (all of it, for a reply read at its end).
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, endWhenLarger] {
            endWhenLarger(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [endWhenLarger](qint64 received, qint64) { endWhenLarger(received); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
                         [reply, endWhenLarger] { endWhenLarger(reply->bytesAvailable()); });
    }
    if (deadlineMsec > 0) {
        // A child of the reply: it goes with the reply, and never fires for a finished one.
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, reply, [reply, deadlineMsec] {
            if (!reply->isRunning())
                return;
            qWarning() << "ReplyLimits: no complete reply within" << deadlineMsec << "ms, aborted" << reply->url();
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
        deadline->start(deadlineMsec);
    }
}

} // namespace ReplyLimits
