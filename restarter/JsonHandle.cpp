#include "restarter/JsonHandle.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Restarter {

QByteArray JsonHandle::readFileBytes(const QString &filePath)
{
    // Read-only: the program folder may be write-protected, and opening for writing would
    // create an empty file where there was none.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray content = file.read(kMaxFileBytes + 1);
    file.close();
    if (content.size() > kMaxFileBytes) {
        qWarning() << "readFileBytes: file too large" << filePath;
        return QByteArray();
    }
    return content;
}

void JsonHandle::readJsonArrayRow(const QString &filePath, QJsonArray &target, int row)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readFileBytes(filePath), &error);
    if (document.isNull() || error.error != QJsonParseError::NoError) {
        qDebug() << "NoArray";
        return;
    }
    if (document.isArray())
        target = document.array().at(row).toArray();
}

} // namespace Restarter
