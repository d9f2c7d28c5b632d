#include "cloud/UploadFile.h"

#include "cloud/archive/SafeArchive.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QUrl>

UploadFile::UploadFile(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &UploadFile::slots_onSigFinished);
}

UploadFile::~UploadFile() = default;

void UploadFile::uploadFolderAsZip(QString fileName, bool state)
{
    if (m_inFlight) {
        qDebug() << "UploadFile: an upload is in flight, refused" << fileName;
        return;
    }
    const QString archive = fileName + QStringLiteral(".zip");
    if (!SafeArchive::compressFolder(archive, fileName)) {
        qDebug() << "compressDir file failed";
        return;
    }
    m_pFile.reset();
    m_pFile = std::make_unique<QFile>(archive);
    if (!m_pFile->open(QIODevice::ReadOnly)) {
        qDebug() << "UploadFile: cannot open" << archive;
        m_pFile.reset();
        return;
    }

    QHttpPart part;
    part.setRawHeader("Authorization", m_token.GetToken().toUtf8());
    part.setRawHeader("Content-Disposition", state ? QByteArray("form-data; name=\"file\"; filename=\"MacroFiles.zip\"")
                                                   : QByteArray("form-data; name=\"file\"; filename=\"LocalFile.zip\""));
    part.setBodyDevice(m_pFile.get());
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->append(part);

    const QUrl url(m_baseUrl + getRequestPath(6));
    qDebug() << "UploadFile::uploadFolderAsZip" << url.toString();
    QNetworkReply *reply = m_pManager->post(QNetworkRequest(url), multiPart);
    multiPart->setParent(reply); // the body lives exactly as long as its reply
    m_inFlight = true;
}

void UploadFile::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    m_inFlight = false;
    if (m_pFile)
        m_pFile->close();
    m_pFile.reset();
    emit sigUploadFileRet(r.code, r.msg, r.dataText("filePath"));
}
