#pragma once

#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "macro/KMacroEditItemData.h"
#include "profile/PathHelpers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

// Macro files and editor tiles in a short text form, so that tables read like the events:
//   file events  "k65d/150"  key 65 down, TimeLapse 150;  "k65u" up, TimeLapse 1;
//                "c10,20/50" cursor position;  "t9/40" an event of ValueType 9
//   tiles        "K65d" key press, "M1u" mouse release, "D150" delay, "C10,20" position

inline QJsonObject macroEvent(const QString &text)
{
    const QStringList parts = text.split('/');
    const QString body = parts.at(0);
    const int lapse = parts.size() > 1 ? parts.at(1).toInt() : 1;
    QJsonObject event{{"ValueType", -1}, {"MouseValue", -1}, {"KeyValue", -1}, {"TimeLapse", lapse},
                      {"CoordinateX", -1}, {"CoordinateY", -1}, {"State", -1}, {"Text", ""}};
    if (body.startsWith('k')) {
        event["ValueType"] = 3;
        event["KeyValue"] = body.mid(1, body.size() - 2).toInt();
        event["State"] = body.endsWith('u') ? 1 : 0;
    } else if (body.startsWith('c')) {
        const QStringList xy = body.mid(1).split(',');
        event["ValueType"] = 6;
        event["CoordinateX"] = xy.at(0).toInt();
        event["CoordinateY"] = xy.at(1).toInt();
    } else if (body.startsWith('t')) {
        event["ValueType"] = body.mid(1).toInt();
    }
    return event;
}

inline QByteArray macroFileBytes(const QString &name, const QStringList &events,
                                 const QJsonObject &extra = QJsonObject())
{
    QJsonArray array;
    for (const QString &event : events)
        array.append(macroEvent(event));
    QJsonObject object = extra;
    object.insert("Name", name);
    object.insert("Macro", array);
    return QJsonDocument(object).toJson();
}

inline QJsonObject readMacroObject(const QString &path)
{
    return QJsonDocument::fromJson(readRaw(path)).object();
}

// The file's events in the short form.
inline QStringList savedEvents(const QString &path)
{
    QStringList list;
    const QJsonArray array = readMacroObject(path).value("Macro").toArray();
    for (const QJsonValue &value : array) {
        const QJsonObject e = value.toObject();
        QString text;
        const int type = e.value("ValueType").toInt();
        if (type == 3) {
            text = QString("k%1%2").arg(e.value("KeyValue").toInt()).arg(e.value("State").toInt() ? 'u' : 'd');
        } else if (type == 6) {
            text = QString("c%1,%2").arg(e.value("CoordinateX").toInt()).arg(e.value("CoordinateY").toInt());
            // Fields a cursor position does not use stay -1.
            if (e.value("KeyValue").toInt() != -1 || e.value("State").toInt() != -1)
                text += "!";
        } else {
            text = QString("t%1").arg(type);
        }
        const int lapse = e.value("TimeLapse").toInt();
        if (lapse != 1)
            text += QString("/%1").arg(lapse);
        list << text;
    }
    return list;
}

inline QString tileText(const KMacroEditItemData &d)
{
    switch (d.type) {
    case KMacroEditItemKey:
        return QString("K%1%2").arg(d.value).arg(d.released ? 'u' : 'd');
    case KMacroEditItemMouse:
        return QString("M%1%2").arg(d.value).arg(d.released ? 'u' : 'd');
    case KMacroEditItemCoordinate:
        return QString("C%1,%2").arg(double(d.x)).arg(double(d.y));
    case KMacroEditItemDelay:
        return QString("D%1").arg(d.delay, 0, 'f', 0);
    }
    return QStringLiteral("?");
}

inline QStringList tileTexts(const QList<KMacroEditItemData> &records)
{
    QStringList list;
    for (const KMacroEditItemData &d : records)
        list << tileText(d);
    return list;
}

inline KMacroEditItemData tileFromText(const QString &text)
{
    KMacroEditItemData d;
    const QChar kind = text.at(0);
    if (kind == 'K' || kind == 'M') {
        d.type = kind == 'K' ? KMacroEditItemKey : KMacroEditItemMouse;
        d.value = text.mid(1, text.size() - 2).toInt();
        d.released = text.endsWith('u');
    } else if (kind == 'D') {
        d.type = KMacroEditItemDelay;
        d.delay = text.mid(1).toDouble();
    } else if (kind == 'C') {
        const QStringList xy = text.mid(1).split(',');
        d.type = KMacroEditItemCoordinate;
        d.x = xy.at(0).toFloat();
        d.y = xy.at(1).toFloat();
    }
    return d;
}

// A key event as X11 delivers it: the Qt key and the keysym, no usable scan code.
// `scanCode`: as X11 and Wayland give it (the Linux key code + 8); 0 as the offscreen platform
// and synthetic events give it.
inline void sendKey(QWidget *target, QEvent::Type type, int key, quint32 keysym,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false,
                    quint32 scanCode = 0)
{
    QKeyEvent event(type, key, modifiers, scanCode, keysym, 0, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

inline void tapKey(QWidget *target, int key, quint32 keysym)
{
    sendKey(target, QEvent::KeyPress, key, keysym);
    sendKey(target, QEvent::KeyRelease, key, keysym);
}

// The widget a real key press reaches.
inline QWidget *keyTarget(QWidget *fallback)
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : fallback;
}

// A library under the fixture's application directory, built from "path" or
// "path=name" entries ("A/" is a folder, "A/x.json=Name" a macro with that "Name", "A/y.json"
// a macro named after the file). Each entry is a second older than the next, so that the
// tree shows them in the listed order.
#include <fcntl.h>
#include <sys/stat.h>

inline QString libraryRoot()
{
    return getMacroFilesPath();
}

inline bool setModificationTime(const QString &path, qint64 secondsSinceEpoch)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(secondsSinceEpoch);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

inline bool buildLibrary(const QStringList &entries)
{
    const QString root = libraryRoot();
    QDir().mkpath(root + "/默认文件夹");
    qint64 when = 1600000000;
    setModificationTime(root + "/默认文件夹", when++);
    QStringList folders;
    for (const QString &entry : entries) {
        const QString relative = entry.section('=', 0, 0);
        const QString path = root + '/' + relative;
        if (relative.endsWith('/')) {
            if (!QDir().mkpath(path))
                return false;
            folders << path;
        } else {
            const QString name = entry.contains('=') ? entry.section('=', 1)
                                                     : QFileInfo(relative).completeBaseName();
            if (!writeRaw(path, macroFileBytes(name, {"k65d"})))
                return false;
        }
        if (!setModificationTime(path.endsWith('/') ? path.chopped(1) : path, when++))
            return false;
    }
    // Adding a file touches its folder: set the folders' times again, in order.
    when = 1600000001;
    for (const QString &entry : entries) {
        const QString relative = entry.section('=', 0, 0);
        if (relative.endsWith('/'))
            setModificationTime(root + '/' + relative.chopped(1), when);
        ++when;
    }
    return true;
}
