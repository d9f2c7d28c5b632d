#pragma once

#include "cloud/KBaseAPI.h"
#include "profile/TransferModel.h"

#include <functional>

// Downloads the file of a shared item into memory, at most ShareFileSizeLimit bytes (the
// largest file that is shared); a longer reply fails. A call while a download is in flight
// is refused (one request per object); the running download keeps its record and callback.
class KDownloadFile : public KHttp::KBaseHttpController
{
    Q_OBJECT
public:
    KDownloadFile();
    using Callback = std::function<void(bool ok, QString message, TransferModel model, QByteArray data, QString savePath)>;

    ~KDownloadFile() override;

    void downloadFile(TransferModel model, Callback callback, QString savePath);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int statusCode) override;

private:
    Callback m_callback;
    TransferModel m_model;
    QString m_savePath;
};
