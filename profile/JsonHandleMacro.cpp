// Macro library files and the "MacroData" section of configuration files.
#include "profile/JsonHandle.h"

#include "profile/ConfigVocabulary.h"
#include "profile/DebugLog.h"
#include "profile/PathHelpers.h"

#include <QDebug>
#include <QMutexLocker>

namespace {

// Keys of a macro library file; most of them also name the fields of each button's member under
// "MacroData" in a configuration file.
const QString KeyName = QStringLiteral("Name");
const QString KeyPath = QStringLiteral("Path");
const QString KeyIgnoreDelayTime = QStringLiteral("IgnoreDelayTime");
const QString KeyRepeatTimes = QStringLiteral("RepeatTimes");
const QString KeyMacroType = QStringLiteral("MacroType");
const QString KeyMacroLength = QStringLiteral("MacroLength");
const QString KeyMacro = QStringLiteral("Macro");
const QString KeyMacroData = QStringLiteral("MacroData");

// Keys of one event object inside a "Macro" array.
const QString KeyValueType = QStringLiteral("ValueType");
const QString KeyMouseValue = QStringLiteral("MouseValue");
const QString KeyKeyValue = QStringLiteral("KeyValue");
const QString KeyTimeLapse = QStringLiteral("TimeLapse");
const QString KeyCoordinateX = QStringLiteral("CoordinateX");
const QString KeyCoordinateY = QStringLiteral("CoordinateY");
const QString KeyState = QStringLiteral("State");
const QString KeyText = QStringLiteral("Text");

// Library-file readers: each key has its own value for "absent".
QString macroNameOf(const QJsonObject &file)
{
    // A "Name" that is present but not a string reads as an empty name, not as "ErrorName".
    return file.contains(KeyName) ? file.value(KeyName).toString()
                                  : QStringLiteral("ErrorName");
}

int macroItemCountOf(const QJsonObject &file)
{
    const QJsonValue macro = file.value(KeyMacro);
    // Counts every element, so an array holding non-objects gives a larger count than the list
    // macroItemListFromJsonObject returns.
    return macro.isArray() ? macro.toArray().size() : 0;
}

QJsonObject buttonMacroOf(const QJsonObject &file, int button)
{
    // keyEnumToString turns the button number into the member name; a file without "MacroData" or
    // without that member gives an empty object.
    const QString text = keyEnumToString(button);
    debugLogFunctionValue(QStringLiteral("getMacroCommonStructJsonObject"), text);
    return file.value(KeyMacroData).toObject().value(text).toObject();
}

QString buttonMacroNameOf(const QJsonObject &file, int button)
{
    const QJsonObject member = buttonMacroOf(file, button);
    qDebug() << "valueObject" << member;
    const QString name = member.value(KeyName).toString();
    // A missing or empty name falls back to the translated default label.
    return name.isEmpty() ? QObject::tr("宏按键") : name;
}

void readInt(const QJsonObject &object, const QString &key, int &field)
{
    // An absent key keeps the field's default; a present value that is not a number reads as 0.
    if (object.contains(key))
        field = object.value(key).toInt(0);
}

} // namespace

// ---- events --------------------------------------------------------------------------------

QJsonArray JsonHandle::macroItemsToJsonArray(const QList<MacroItem> &items)
{
    QJsonArray array;
    for (const MacroItem &item : items) {
        // Every event gets all eight keys, which macroItemFromJsonObject reads back field by
        // field.
        array.append(QJsonObject{{KeyValueType, item.valueType},
                                 {KeyMouseValue, item.mouseValue},
                                 {KeyKeyValue, item.keyValue},
                                 {KeyTimeLapse, item.timeLapse},
                                 {KeyCoordinateX, item.coordinateX},
                                 {KeyCoordinateY, item.coordinateY},
                                 {KeyState, item.state},
                                 {KeyText, item.text}});
    }
    return array;
}

MacroItem JsonHandle::macroItemFromJsonObject(const QJsonObject &event)
{
    MacroItem item;
    readInt(event, KeyValueType, item.valueType);
    readInt(event, KeyMouseValue, item.mouseValue);
    readInt(event, KeyKeyValue, item.keyValue);
    readInt(event, KeyTimeLapse, item.timeLapse);
    readInt(event, KeyCoordinateX, item.coordinateX);
    readInt(event, KeyCoordinateY, item.coordinateY);
    readInt(event, KeyState, item.state);
    if (event.contains(KeyText))
        item.text = event.value(KeyText).toString();
    return item;
}

QList<MacroItem> JsonHandle::macroItemListFromJsonObject(const QJsonObject &object)
{
    QList<MacroItem> items;
    const QJsonValue macro = object.value(KeyMacro);
    // A missing or non-array "Macro" gives an empty list rather than a failure.
    if (!macro.isArray())
        return items;
    const QJsonArray array = macro.toArray();
    for (const QJsonValue &event : array) {
        // Elements that are not objects are skipped, not turned into default events.
        if (event.isObject())
            items.append(macroItemFromJsonObject(event.toObject()));
    }
    return items;
}

// ---- library files -------------------------------------------------------------------------

MacroCommonStruct JsonHandle::getMacroCommonStructFromFile(const QString &path)
{
    MacroCommonStruct macro;
    // An empty path gives the default struct without touching the disk, and its path stays empty.
    if (path.isEmpty())
        return macro;
    // One read gives every field from the same version of the file.
    const QJsonObject file = readJsonObject(path);
    macro.items = macroItemListFromJsonObject(file);
    macro.name = macroNameOf(file);
    // Absent keys read as 1 repeat and as 0 for the delay setting and the type, the same defaults
    // as the single-key getters below.
    macro.repeatTimes = file.value(KeyRepeatTimes).toInt(1);
    macro.ignoreDelayTime = file.value(KeyIgnoreDelayTime).toInt(0);
    macro.macroType = file.value(KeyMacroType).toInt(0);
    macro.path = path;
    return macro;
}

QString JsonHandle::getMacroName(const QString &path)
{
    return macroNameOf(readJsonObject(path));
}

int JsonHandle::getMacroType(const QString &path)
{
    return getIntValue(path, KeyMacroType, 0);
}

int JsonHandle::getIgnoreDelayTime(const QString &path)
{
    return getIntValue(path, KeyIgnoreDelayTime, 0);
}

int JsonHandle::getRepeatTimes(const QString &path)
{
    return getIntValue(path, KeyRepeatTimes, 1);
}

QList<MacroItem> JsonHandle::getMacroItemList(const QString &path)
{
    return macroItemListFromJsonObject(readJsonObject(path));
}

int JsonHandle::getMacroItemCount(const QString &path)
{
    return macroItemCountOf(readJsonObject(path));
}

bool JsonHandle::setIgnoreDelayTime(const QString &path, int value)
{
    return setIntValue(path, KeyIgnoreDelayTime, value);
}

bool JsonHandle::setMacroType(const QString &path, int value)
{
    return setIntValue(path, KeyMacroType, value);
}

bool JsonHandle::setRepeatTimes(const QString &path, int value)
{
    return setIntValue(path, KeyRepeatTimes, value);
}

bool JsonHandle::setMacroLength(const QString &path, int value)
{
    return setIntValue(path, KeyMacroLength, value);
}

bool JsonHandle::setMacroItemList(const QString &path, const QList<MacroItem> &items)
{
    // The lock spans the read and the write, so a concurrent writer of another key of the same
    // file cannot be lost between them.
    QMutexLocker locker(&fileMutex());
    QJsonObject file = readJsonObject(path);
    file.remove(KeyMacro);
    // Only "Macro" is replaced; every other key of the file, the name included, is written back as
    // read.
    file.insert(KeyMacro, macroItemsToJsonArray(items));
    return writeJsonObject(path, file);
}

bool JsonHandle::setMacroFileContent(const QString &path, const MacroCommonStruct &macro, int length)
{
    QMutexLocker locker(&fileMutex());
    QJsonObject file = readJsonObject(path);
    // All five keys are set on one copy of the object, so the file is rewritten once for the whole
    // save.
    file.insert(KeyIgnoreDelayTime, macro.ignoreDelayTime);
    file.insert(KeyMacroType, macro.macroType);
    file.insert(KeyRepeatTimes, macro.repeatTimes);
    file.insert(KeyMacro, macroItemsToJsonArray(macro.items));
    file.insert(KeyMacroLength, length);
    return writeJsonObject(path, file);
}

// ---- macros of a configuration -------------------------------------------------------------

QJsonObject JsonHandle::getMacroCommonStructJsonObject(int button, int type, int id)
{
    // Reads without the lock; the button's member comes from one read of the file.
    return buttonMacroOf(readJsonObject(currentConfigJsonFilePath(type, id)), button);
}

MacroCommonStruct JsonHandle::getMacroCommonStruct(int button, int type, int id)
{
    // Fields absent from the member read as empty strings, and a missing event array as an empty
    // list.
    const QJsonObject member = getMacroCommonStructJsonObject(button, type, id);
    MacroCommonStruct macro;
    // Unlike a library file, a missing count reads as 0 here.
    macro.ignoreDelayTime = member.value(KeyIgnoreDelayTime).toInt(0);
    macro.macroType = member.value(KeyMacroType).toInt(0);
    macro.repeatTimes = member.value(KeyRepeatTimes).toInt(0);
    macro.path = member.value(KeyPath).toString();
    macro.name = member.value(KeyName).toString();
    macro.items = macroItemListFromJsonObject(member);
    return macro;
}

// Edits the caller's object only; the caller writes it. The member keeps any keys besides the six
// written here, and the members of other buttons stay as they were.
void JsonHandle::putMacroCommonStruct(QJsonObject &file, int button, const MacroCommonStruct &macro)
{
    const QString text = keyEnumToString(button);
    QJsonObject macroData = file.value(KeyMacroData).toObject();
    QJsonObject member = macroData.value(text).toObject();
    member.insert(KeyIgnoreDelayTime, macro.ignoreDelayTime);
    member.insert(KeyMacroType, macro.macroType);
    member.insert(KeyRepeatTimes, macro.repeatTimes);
    member.insert(KeyPath, macro.path);
    member.insert(KeyName, macro.name);
    member.insert(KeyMacro, macroItemsToJsonArray(macro.items));
    macroData.insert(text, member);
    file.insert(KeyMacroData, macroData);
}

bool JsonHandle::setMacroCommonStruct(int id, int button, const MacroCommonStruct &macro,
                                      int type)
{
    const QString path = currentConfigJsonFilePath(type, id);
    // Held across the read and the write so this member and keys written by others both survive.
    QMutexLocker locker(&fileMutex());
    QJsonObject file = readJsonObject(path);
    putMacroCommonStruct(file, button, macro);
    return writeJsonObject(path, file);
}

bool JsonHandle::setMouseCommonStructAndMacros(const MouseCommonStruct &record,
                                               const QMap<int, MacroCommonStruct> &macros,
                                               int type, int id)
{
    const QString path = currentConfigJsonFilePath(type, id);
    QMutexLocker locker(&fileMutex());
    QJsonObject file = readJsonObject(path);
    putMouseCommonStruct(file, record, type);
    // QMap iterates in ascending button order; since each button has its own member, the order
    // does not change the result.
    for (auto it = macros.cbegin(); it != macros.cend(); ++it)
        putMacroCommonStruct(file, it.key(), it.value());
    // If this write fails, the file keeps its old profile and its old macros alike.
    return writeJsonObject(path, file);
}

QString JsonHandle::getButtonMacroName(int button, int type, int id)
{
    return buttonMacroNameOf(readJsonObject(currentConfigJsonFilePath(type, id)), button);
}

QString JsonHandle::getListMacroNames(int type, int id)
{
    const QJsonObject file = readJsonObject(currentConfigJsonFilePath(type, id));
    // The number of list macros is the number field of the "YaQiang" section inside
    // "MouseDataOfGamingModeV3"; a zero or negative count gives an empty string.
    const int count =
        yaQiangFromJsonObject(file.value(QStringLiteral("MouseDataOfGamingModeV3"))
                                  .toObject()
                                  .value(QStringLiteral("YaQiang"))
                                  .toObject())
            .number;
    QString names;
    // Buttons from PullDownMacro1 onward each add their name and a slash; for a count of 3 with
    // names A, B and C this builds "A/B/C/".
    for (int k = 0; k < count; ++k)
        names += buttonMacroNameOf(file, PullDownMacro1 + k) + QLatin1Char('/');
    // Drops the trailing slash, giving "A/B/C"; on an empty string it does nothing.
    names.chop(1);
    return names;
}
