#include "cloud/ReplyLimits.h"

#include <QDebug>
#include <QNetworkReply>
#include <QTimer>

namespace ReplyLimits {

void apply(QNetworkReply *reply, int deadlineMsec, qint64 maxBytes)
{
    if (maxBytes > 0) {
        // The announced length ends it before the first byte; the count ends a reply without one.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
            if (reply->isRunning() && (received > maxBytes || total > maxBytes)) {
                qWarning() << "ReplyLimits: reply larger than" << maxBytes << "bytes, aborted" << reply->url();
                reply->abort();
            }
        });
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
