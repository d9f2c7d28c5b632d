#pragma once

#include "cloud/KBaseAPI.h"

#include <functional>

// Tells the service that a shared item was downloaded once more.
class KAddSharedDownloadCount : public KHttp::KBaseHttpController
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok, QString message, int shareId)>;

    void addDownloadCount(int shareId, Callback callback);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int statusCode) override;

private:
    Callback m_callback;
    int m_shareId = 0;
};
