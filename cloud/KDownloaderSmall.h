#pragma once

#include "cloud/KBaseAPI.h"

#include <functional>

namespace KHttp {

// Raw download of one URL into memory, for the web picture cache.
class KDownloaderSmall : public KBaseAPI
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok, QString message, QString name, QByteArray data)>;

    explicit KDownloaderSmall(QObject *parent = nullptr);

    void download(const QString &url, const QString &name, Callback callback);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int statusCode) override;

private:
    Callback m_callback;
    QString m_name;
};

} // namespace KHttp
