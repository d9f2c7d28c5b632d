/*
 * Declares the sharing-center list query: both public calls build an address and go through
 * start(), which keeps the single callback until requestFinished() hands it a success flag and the
 * parsed items.
 */
#pragma once

#include "cloud/KBaseAPI.h"
#include "profile/TransferModel.h"

#include <QVector>
#include <functional>

// One page of shared items of one kind, or a search by name.
class KGetSharedConfig : public KHttp::KBaseHttpController
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok, QVector<TransferModel> list)>;

    void getSharedConfigList(const int &shareType, const SharedListOrder &order, Callback callback, int pageNum,
                             int pageSize);
    void searchSharedConfig(QString configName, const SharedListOrder &order, const int &shareType, Callback callback,
                            int pageNum, int pageSize);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int statusCode) override;

private:
    void start(const QString &url, Callback callback);

    // Empty except while a request is in flight.
    Callback m_callback;
};
