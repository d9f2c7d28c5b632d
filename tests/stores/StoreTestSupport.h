#pragma once

#include "common/FileTestSupport.h"
#include "common/TipsSpy.h"
#include "profile/PathHelpers.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>

};

// A small picture in one colour, as the service would serve it.
inline QByteArray pngBytes(QColor color = Qt::green)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QString userConfigPath(int type, int id)
{
    return configJsonFilePath(id, type, QStringLiteral("AFile/ConfigJsonFile"));
}

inline QString factoryConfigPath(int type)
{
    return getMouseFolderPath(type, QStringLiteral("OriginalFile")) + QStringLiteral("/Config0.json");
}

inline QByteArray configBytes(const QString &name, int reportRate = 2)
{
    QJsonObject object{{"MouseDataOfGamingModeV3", QJsonObject{{"ReportRate", reportRate}}}};
    if (!name.isNull())
        object.insert("configName", name);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

inline bool writeUserConfig(int type, int id, const QString &name)
{
    return writeRaw(userConfigPath(type, id), configBytes(name));
}

inline QString nameInFile(const QString &path)
{
    return QJsonDocument::fromJson(readRaw(path)).object().value("configName").toString();
}

// Every file below `root` with its bytes, skipping the service settings and token key, which
// the fixture itself owns.
inline QMap<QString, QByteArray> snapshotFiles(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith("system/") || relative.startsWith("userconfig/"))
            continue;
        files.insert(relative, readRaw(path));
    }
    return files;
}
