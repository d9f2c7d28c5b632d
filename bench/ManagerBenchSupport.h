#pragma once

// What the manager benchmarks share besides BenchSupport.h.

#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"

#include <QJsonObject>
#include <QString>

// A macro library file of `events` key events, `gapMs` apart, for the manager benchmarks.
inline QString macroFile(const QString &name, int events, int gapMs = 15)
{
    QList<MacroItem> items;
    for (int i = 0; i < events; ++i) {
        MacroItem item;
        item.valueType = 3;
        item.keyValue = 0x41 + i % 26;
        item.state = i % 2;
        item.timeLapse = gapMs;
        items << item;
    }
    makeDirPath(getMacroFilesPath());
    const QString path = getMacroFilesPath() + QLatin1Char('/') + name + QStringLiteral(".json");
    JsonHandle::writeJsonObject(path, QJsonObject{{"Name", name},
                                                  {"RepeatTimes", 1},
                                                  {"Macro", JsonHandle::macroItemsToJsonArray(items)}});
    return path;
}
