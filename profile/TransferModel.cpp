/*
 * Converts sharing-center items between JSON and TransferModel. The constructor reads the eleven
 * wire fields, with fromJson as a named wrapper, and toJson writes the same eleven back. The share
 * type travels as text and is mapped to and from a number by the two static functions. The local
 * fields keep their defaults when read and are never written.
 */
#include "profile/TransferModel.h"

namespace {

int readInt(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    // Anything but a JSON number reads as 0, so both a missing key and the string "12" give 0.
    return v.isDouble() ? v.toInt() : 0;
}

QString readString(const QJsonObject &json, const char *key)
{
    // A missing or non-string value reads as an empty string.
    return json.value(QLatin1String(key)).toString();
}

} // namespace

TransferModel::TransferModel(const QJsonObject &json)
    : id(readInt(json, "id"))
    , downloadCount(readInt(json, "downloadCount"))
    , deviceName(readString(json, "deviceName"))
    , shareType(shareTypeFromText(readString(json, "shareType")))
    , configName(readString(json, "configName"))
    , description(readString(json, "description"))
    , fileUrl(readString(json, "fileUrl"))
    , configImgUrl(readString(json, "configImgUrl"))
    , nickname(readString(json, "nickname"))
    , createdTime(readString(json, "createdTime"))
    , fileMd5(readString(json, "fileMd5"))
{
}

TransferModel TransferModel::fromJson(const QJsonObject &json)
{
    return TransferModel(json);
}

int TransferModel::shareTypeFromText(const QString &text)
{
    // Unknown or empty text gives 0, which shareTypeText writes back as an empty string.
    if (text == QLatin1String("config"))
        return 1;
    if (text == QLatin1String("macro"))
        return 2;
    if (text == QLatin1String("oled"))
        return 3;
    return 0;
}

QString TransferModel::shareTypeText(int type)
{
    switch (type) {
    case 1: return QStringLiteral("config");
    case 2: return QStringLiteral("macro");
    case 3: return QStringLiteral("oled");
    default: return QString(QLatin1String(""));
    }
}

QJsonObject TransferModel::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("downloadCount"), downloadCount);
    json.insert(QStringLiteral("deviceName"), deviceName);
    json.insert(QStringLiteral("shareType"), shareTypeText(shareType));
    json.insert(QStringLiteral("configName"), configName);
    json.insert(QStringLiteral("description"), description);
    json.insert(QStringLiteral("fileUrl"), fileUrl);
    json.insert(QStringLiteral("configImgUrl"), configImgUrl);
    json.insert(QStringLiteral("nickname"), nickname);
    json.insert(QStringLiteral("createdTime"), createdTime);
    json.insert(QStringLiteral("fileMd5"), fileMd5);
    return json;
}
