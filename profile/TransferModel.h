#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QPixmap>
#include <QString>

// Order of a shared list: 1 most downloaded first ("hot"), 0 newest first ("new").
using SharedListOrder = int;

// The three kinds of item of the sharing center; shareType = ItemType - 1.
enum ItemType {
    ItemTypeConfig = 2,
    ItemTypeMacro = 3,
    ItemTypeOLED = 4,
};

// One item of the sharing center, or one local configuration of the user's own list.
// The first eleven fields are the wire form; localFileUrl, localId and picture stay local.
struct TransferModel {
    qint32 id = 0;
    qint32 downloadCount = 0;
    QString deviceName;
    qint32 shareType = 0; // 1 configuration, 2 macro, 3 OLED picture, 0 none of these
    QString configName;
    QString description;
    QString fileUrl;
    QString configImgUrl;
    QString nickname;
    QString createdTime;
    QString fileMd5;
    QString localFileUrl;
    qint32 localId = -1;
    QPixmap picture;

    TransferModel() = default;
    explicit TransferModel(const QJsonObject &json);
    TransferModel(const TransferModel &) = default;
    TransferModel &operator=(const TransferModel &) = default;
    TransferModel(TransferModel &&) = default;
    TransferModel &operator=(TransferModel &&) = default;

    static TransferModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    static int shareTypeFromText(const QString &text);
    static QString shareTypeText(int shareType);
};

Q_DECLARE_METATYPE(TransferModel)
