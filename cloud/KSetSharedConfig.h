/*
 * Declares the publish request; the callback is held from an accepted call until its reply, then
 * taken out and called once.
 */
#pragma once

#include "cloud/KBaseAPI.h"
#include "profile/TransferModel.h"

#include <functional>

// Publishes an item to the sharing center.
class KSetSharedConfig : public KHttp::KBaseHttpController
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok, QString message)>;

    void setSharedConfig(TransferModel model, Callback callback);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int statusCode) override;

private:
    Callback m_callback;
};
