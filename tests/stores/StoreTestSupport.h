#pragma once

#include "common/FileTestSupport.h"
#include "profile/PathHelpers.h"
#include "share/GSMWidgetTips.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>

// Catches every tip the stores show, with its icon and duration.
class TipsSpy
{
public:
    TipsSpy() { GSMWidgetTipsCtl::instance().setTipsWidget(&m_widget); }
    ~TipsSpy() { GSMWidgetTipsCtl::instance().setTipsWidget(nullptr); }
    TipsSpy(const TipsSpy &) = delete;
    TipsSpy &operator=(const TipsSpy &) = delete;

    QStringList texts() const
    {
        QStringList list;
        for (const QList<QVariant> &call : m_spy)
            list << call.at(0).toString();
        return list;
    }
    // "text/type/msec" of every tip, e.g. "添加成功/0/2000".
    QStringList shown() const
    {
        QStringList list;
        for (const QList<QVariant> &call : m_spy)
            list << call.at(0).toString() + "/" + QString::number(call.at(1).value<GSMDialogTipsType>()) + "/"
                        + QString::number(call.at(2).toInt());
        return list;
    }
    int count() const { return m_spy.count(); }
    bool wait(int timeoutMs = 5000) { return m_spy.count() > 0 || m_spy.wait(timeoutMs); }
    void clear() { m_spy.clear(); }

private:
    GSMWidgetTips m_widget;
    QSignalSpy m_spy{&m_widget, &GSMWidgetTips::sigShowTips};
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
