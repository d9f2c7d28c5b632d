/*
 * Reads and writes the per-model mouse configuration files as JSON and converts their sections to
 * and from the device structs. File access goes through readWholeFile under one process-wide
 * recursive mutex, so a read-modify-write such as setMouseCommonStruct holds the lock across its
 * nested readFile and writeJsonObject calls. The profile sections sit under one top-level object,
 * with the model word beside it. Each section has a builder and a reader, and the reader turns
 * missing or mistyped values into zeros or defaults. Writes serialize compact JSON and replace the
 * file through replaceFileAtomically.
 */
#include "profile/JsonHandle.h"

#include "profile/ConfigVocabulary.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Readers look up exactly these names, so changing one makes existing files read that value as its
// default.
const QString KeyProfile = QStringLiteral("MouseDataOfGamingModeV3");
const QString KeyMouseType = QStringLiteral("MouseType");
const QString KeyReportRate = QStringLiteral("ReportRate");
const QString KeyDpi = QStringLiteral("DPI");
const QString KeyGear = QStringLiteral("Gear");
const QString KeyNumber = QStringLiteral("Number");
const QString KeyValue = QStringLiteral("Value");
const QString KeyGearCurrentValue = QStringLiteral("GearCurrentValue");
const QString KeyGearEnable = QStringLiteral("GearEnable");
const QString KeyLight = QStringLiteral("Light");
const QString KeyLogo = QStringLiteral("Logo");
const QString KeyWheel = QStringLiteral("Wheel");
const QString KeyMode = QStringLiteral("Mode");
const QString KeyBrightness = QStringLiteral("Brightness");
const QString KeySpeed = QStringLiteral("Speed");
const QString KeyRed = QStringLiteral("Red");
const QString KeyGreen = QStringLiteral("Green");
const QString KeyBlue = QStringLiteral("Blue");
const QString KeyOled = QStringLiteral("OLED");
const QString KeyVisible = QStringLiteral("Visible");
const QString KeyMouseButton = QStringLiteral("MouseButton");
const QString KeyState = QStringLiteral("State");
const QString KeyYaQiang = QStringLiteral("YaQiang");
const QString KeyPoint = QStringLiteral("Point");

constexpr int DpiLevels = 7;

// Missing, non-numeric or fractional values give 0, and numbers keep only their low eight bits, so
// 300 becomes 44 and -1 becomes 255.
std::uint8_t byteOf(const QJsonValue &value)
{
    return std::uint8_t(value.toInt(0));
}

// A file without the profile key, or with a non-object there, gives an empty object, so every
// section then reads as defaults.
QJsonObject profileOf(const QJsonObject &file)
{
    return file.value(KeyProfile).toObject();
}

} // namespace

// Recursive because the locked read-modify-write methods call readFile and writeJsonObject, which
// lock it again on the same thread; a plain mutex would deadlock there.
QRecursiveMutex &JsonHandle::fileMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

// ---- file access ---------------------------------------------------------------------------

namespace {

// The whole file, straight from the system: a list of configurations reads every file of a
// model folder, and QFile spends twice the calls on each. *missing tells a file that is not
// there from one that cannot be read.
QByteArray readWholeFile(const QString &path, bool *missing)
{
    *missing = false;
    // Only ENOENT marks the file as missing; any other open failure is reported as unreadable,
    // with empty bytes and missing left false.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *missing = errno == ENOENT;
        return QByteArray();
    }
    QByteArray bytes;
    struct stat info = {};
    // One byte more than the size, so that a file read whole shows as a short read.
    qint64 want = ::fstat(fd, &info) == 0 && info.st_size > 0 ? qint64(info.st_size) + 1 : 4096;
    // Keeps the buffer within QByteArray's int size, and a file reaching that length is returned
    // cut at it.
    constexpr qint64 Most = std::numeric_limits<int>::max() - 1;
    // Each pass grows the buffer by want, reads into the new tail and shrinks back to what
    // arrived. Example: a 100-byte file asks for 101 bytes, gets 100 and stops after one read. A
    // size that fstat cannot give, or gives as 0, starts with 4096 instead.
    for (;;) {
        const int had = bytes.size();
        bytes.resize(int(qMin(had + want, Most)));
        const ssize_t got = ::read(fd, bytes.data() + had, size_t(bytes.size() - had));
        // An interrupted read drops the unused tail and repeats the same request.
        if (got < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        if (got <= 0) {
            // What came before an error, as QFile gave it (a folder gives nothing).
            bytes.resize(had);
            break;
        }
        bytes.resize(had + int(got));
        // A short read is taken as end of file, while a full read means more may follow, as when
        // the file grew after fstat.
        if (got < want || bytes.size() >= Most)
            break;
        // After the first pass the size hint is spent, so later reads grow the buffer in fixed 64
        // KiB steps.
        want = 64 * 1024;
    }
    ::close(fd);
    return bytes;
}

} // namespace

QByteArray JsonHandle::readFile(const QString &path)
{
    // Holding the mutex keeps this read from interleaving with a locked read-modify-write
    // elsewhere in this process.
    QMutexLocker locker(&fileMutex());
    bool missing = false;
    const QByteArray bytes = readWholeFile(path, &missing);
    // Kept from the old reader: asking for a configuration leaves its (empty) file behind.
    if (missing)
        QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly);
    return bytes;
}

// Reads like readFile but leaves a missing file missing; a missing file and an unreadable one both
// give empty bytes.
QByteArray JsonHandle::readExistingFile(const QString &path)
{
    QMutexLocker locker(&fileMutex());
    bool missing = false;
    return readWholeFile(path, &missing);
}

// Empty bytes, bad JSON and a top-level array all give an empty object. *ok is set to true only on
// success and left untouched otherwise, so a caller must start it at false to see a failure.
QJsonObject JsonHandle::jsonObjectFromBytes(const QByteArray &bytes, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull() || !doc.isObject())
        return QJsonObject();
    if (ok)
        *ok = true;
    return doc.object();
}

QJsonObject JsonHandle::readJsonObject(const QString &path, bool *ok)
{
    return jsonObjectFromBytes(readFile(path), ok);
}

// The result is whatever replaceFileAtomically reports for the compact JSON text.
bool JsonHandle::writeJsonObject(const QString &path, const QJsonObject &object)
{
    QMutexLocker locker(&fileMutex());
    return replaceFileAtomically(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

int JsonHandle::getIntValue(const QString &path, const QString &key, int fallback)
{
    return readJsonObject(path).value(key).toInt(fallback);
}

// Read, change and write run under one hold of the mutex, so two calls in this process cannot lose
// each other's key. A missing or unparsable file starts from an empty object, so only this key is
// written.
bool JsonHandle::setIntValue(const QString &path, const QString &key, int value)
{
    QMutexLocker locker(&fileMutex());
    QJsonObject object = readJsonObject(path);
    object.remove(key);
    object.insert(key, value);
    return writeJsonObject(path, object);
}

// ---- profile sections ----------------------------------------------------------------------

QString JsonHandle::reportRateToText(int rate)
{
    // The leading :: calls the free function; without it the call would resolve to this member and
    // recurse.
    return ::reportRateToText(rate);
}

QJsonArray JsonHandle::makeIntPairArray(int first, int second)
{
    return QJsonArray{first, second};
}

// Starts from the stored DPI object, so keys this code does not write survive.
QJsonObject JsonHandle::dpiToJsonObject(const MCDPIStruct &dpi, const QJsonObject &oldDpi)
{
    QJsonObject object = oldDpi;
    object.insert(KeyGear, int(dpi.gear));
    object.insert(KeyNumber, int(dpi.number));
    QJsonArray levels = object.value(KeyValue).toArray();
    // With no stored levels, seven are built from dpi.value and all marked enabled, whatever
    // dpi.enable says.
    if (levels.isEmpty()) {
        for (int i = 0; i < DpiLevels; ++i) {
            levels.append(QJsonObject{{KeyGearCurrentValue, int(dpi.value[i])},
                                      {KeyGearEnable, true}});
        }
    } else {
        for (int i = 0; i < DpiLevels; ++i) {
            const bool exists = i < levels.size();
            QJsonObject level = exists ? levels.at(i).toObject() : QJsonObject();
            qDebug() << "www" << level;
            // A level counts as enabled only with a nonzero value and a nonzero flag, so value 0
            // with enable 1 is stored as disabled.
            level.insert(KeyGearEnable, dpi.value[i] != 0 && dpi.enable[i] != 0);
            level.insert(KeyGearCurrentValue, int(dpi.value[i]));
            // A short array is completed by appending levels built by the same rule as the
            // updated ones; entries past the seventh are kept untouched.
            if (exists)
                levels.replace(i, level);
            else
                levels.append(level);
        }
    }
    object.insert(KeyValue, levels);
    return object;
}

// Levels missing from the array keep value 0 and enable 1. With an array of three, levels 0 to 2
// come from the file and levels 3 to 6 stay at those defaults.
MCDPIStruct JsonHandle::dpiFromJsonObject(const QJsonObject &object)
{
    MCDPIStruct dpi;
    for (int i = 0; i < DpiLevels; ++i) {
        dpi.value[i] = 0;
        dpi.enable[i] = 1;
    }
    dpi.gear = byteOf(object.value(KeyGear));
    dpi.number = byteOf(object.value(KeyNumber));
    const QJsonArray levels = object.value(KeyValue).toArray();
    // Entries past the seventh are ignored.
    const int count = qMin(int(levels.size()), DpiLevels);
    for (int i = 0; i < count; ++i) {
        const QJsonObject level = levels.at(i).toObject();
        // The value is cut to a signed 16-bit number, so 70000 reads as 4464.
        dpi.value[i] = std::int16_t(level.value(KeyGearCurrentValue).toInt(0));
        dpi.enable[i] = level.value(KeyGearEnable).toBool() ? 1 : 0;
    }
    return dpi;
}

QJsonObject JsonHandle::lightToJsonObject(const MCLightStruct &zone)
{
    return QJsonObject{{KeyMode, lightModeToString(zone.mode)},
                       {KeyBrightness, int(zone.brightness)},
                       {KeySpeed, int(zone.speed)},
                       {KeyRed, int(zone.red)},
                       {KeyGreen, int(zone.green)},
                       {KeyBlue, int(zone.blue)}};
}

// Each byte field falls back to 0 when its key is missing, and the mode goes through
// stringToLightMode.
MCLightStruct JsonHandle::lightFromJsonObject(const QJsonObject &object)
{
    MCLightStruct zone;
    zone.mode = std::uint8_t(stringToLightMode(object.value(KeyMode).toString()));
    zone.brightness = byteOf(object.value(KeyBrightness));
    zone.speed = byteOf(object.value(KeySpeed));
    zone.red = byteOf(object.value(KeyRed));
    zone.green = byteOf(object.value(KeyGreen));
    zone.blue = byteOf(object.value(KeyBlue));
    return zone;
}

QJsonObject JsonHandle::oledToJsonObject(const OLEDStruct &oled)
{
    return QJsonObject{{KeyVisible, oledModeToString(oled.mode)},
                       {KeyBrightness, int(oled.brightness)},
                       {KeyNumber, int(oled.number)}};
}

// Visible goes through stringToOLEDMode and the two numbers through byteOf, so missing keys give
// 0.
OLEDStruct JsonHandle::getOLEDStruct(const QJsonObject &object)
{
    qDebug() << "JsonHandle::getOLEDStruct" << object;
    OLEDStruct oled;
    oled.mode = std::uint8_t(stringToOLEDMode(object.value(KeyVisible).toString()));
    oled.brightness = byteOf(object.value(KeyBrightness));
    oled.number = byteOf(object.value(KeyNumber));
    return oled;
}

QJsonObject JsonHandle::yaQiangToJsonObject(const YaQiangStruct &yaQiang)
{
    return QJsonObject{{KeyPoint, int(yaQiang.point)}, {KeyNumber, int(yaQiang.number)}};
}

// Missing keys read as 0.
YaQiangStruct JsonHandle::yaQiangFromJsonObject(const QJsonObject &object)
{
    YaQiangStruct yaQiang;
    yaQiang.point = byteOf(object.value(KeyPoint));
    yaQiang.number = byteOf(object.value(KeyNumber));
    return yaQiang;
}

// Writes one entry per button, keyed by the word of its number from 1 to ButtonCount. Each entry
// holds its kind as State and a Value array whose shape depends on that kind.
QJsonObject JsonHandle::mouseButtonsToJsonObject(const MouseButtonParameterStruct &buttons)
{
    QJsonObject object;
    for (int n = 1; n <= MouseButtonParameterStruct::ButtonCount; ++n) {
        const MouseButtonParameter &entry = buttons.entry[n - 1];
        int kind = entry.kind;
        int function = entry.value;
        // Example: button 3 with a kind above ForbiddenKey is written as MouseKey with function 3.
        if (kind < MouseKey || kind > ForbiddenKey) {
            // An assignment of no known kind falls back to the button's own function.
            kind = MouseKey;
            function = n;
        }
        QJsonArray value;
        switch (kind) {
        case MouseKey:
            value = QJsonArray{keyEnumToString(function)};
            break;
        case ButtonKey:
        case NormalMacroKey:
            // Key and macro assignments store both bytes as the pair [value, modifier].
            value = makeIntPairArray(entry.value, entry.modifier);
            break;
        case MediaKey:
            value = QJsonArray{mediaKeyToString(entry.value)};
            break;
        default: // ListMacroKey and ForbiddenKey carry nothing
            break;
        }
        object.insert(keyEnumToString(n),
                      QJsonObject{{KeyState, mouseKeyTypeToString(kind)}, {KeyValue, value}});
    }
    return object;
}

// Absent buttons and array entries read as empty strings, or as 0 through byteOf, before the
// string converters. The kind is stored as stringToMouseKeyType returned it.
MouseButtonParameterStruct JsonHandle::getMouseButtonParameterStruct(const QJsonObject &object)
{
    MouseButtonParameterStruct buttons;
    for (int n = 1; n <= MouseButtonParameterStruct::ButtonCount; ++n) {
        const QJsonObject button = object.value(keyEnumToString(n)).toObject();
        qDebug() << "getMouseButtonParameterStruct" << button;
        MouseButtonParameter &entry = buttons.entry[n - 1];
        const int kind = stringToMouseKeyType(button.value(KeyState).toString());
        const QJsonArray value = button.value(KeyValue).toArray();
        entry.kind = std::uint8_t(kind);
        switch (kind) {
        case MouseKey:
            entry.value = std::uint8_t(stringToKeyEnum(value.at(0).toString(), n));
            break;
        case ButtonKey:
        case NormalMacroKey:
            entry.value = byteOf(value.at(0));
            entry.modifier = byteOf(value.at(1));
            break;
        case MediaKey:
            entry.value = std::uint8_t(stringToMediaKey(value.at(0).toString()));
            break;
        // A list macro clears both bytes, while a forbidden button clears only value and leaves
        // modifier as constructed.
        case ListMacroKey:
            entry.value = 0;
            entry.modifier = 0;
            break;
        case ForbiddenKey:
            entry.value = 0;
            break;
        // Any other kind leaves value and modifier as the struct was constructed.
        default:
            break;
        }
    }
    return buttons;
}

// Builds the profile from scratch, so only the DPI section keeps keys from the old file; unknown
// keys in the other sections are dropped.
QJsonObject JsonHandle::mouseCommonStructToJsonObject(const MouseCommonStruct &record,
                                                      const QJsonObject &oldDpi)
{
    QJsonObject profile;
    profile.insert(KeyLight, QJsonObject{{KeyLogo, lightToJsonObject(record.logoLight)},
                                         {KeyWheel, lightToJsonObject(record.wheelLight)}});
    profile.insert(KeyReportRate, reportRateToText(record.reportRate));
    profile.insert(KeyDpi, dpiToJsonObject(record.dpi, oldDpi));
    profile.insert(KeyOled, oledToJsonObject(record.oled));
    profile.insert(KeyMouseButton, mouseButtonsToJsonObject(record.buttons));
    profile.insert(KeyYaQiang, yaQiangToJsonObject(record.yaQiang));
    return profile;
}

// Takes the whole file object: MouseType is read from the top level beside the profile, and every
// other field from inside it.
MouseCommonStruct JsonHandle::mouseCommonStructFromFileObject(const QJsonObject &file)
{
    MouseCommonStruct record;
    const QJsonObject profile = profileOf(file);
    record.reportRate = std::uint8_t(stringToReportRate(profile.value(KeyReportRate).toString()));
    record.dpi = dpiFromJsonObject(profile.value(KeyDpi).toObject());
    const QJsonObject light = profile.value(KeyLight).toObject();
    record.logoLight = lightFromJsonObject(light.value(KeyLogo).toObject());
    record.wheelLight = lightFromJsonObject(light.value(KeyWheel).toObject());
    record.oled = getOLEDStruct(profile.value(KeyOled).toObject());
    record.buttons = getMouseButtonParameterStruct(profile.value(KeyMouseButton).toObject());
    record.yaQiang = yaQiangFromJsonObject(profile.value(KeyYaQiang).toObject());
    record.mouseType = std::uint8_t(stringToMouseType(file.value(KeyMouseType).toString()));
    return record;
}

// ---- profile operations --------------------------------------------------------------------

MouseCommonStruct JsonHandle::getMouseCommonStruct(int type, int id)
{
    // A missing file is created empty by readFile, fails to parse, and so yields a record built
    // from empty sections.
    return mouseCommonStructFromFileObject(readJsonObject(currentConfigJsonFilePath(type, id)));
}

void JsonHandle::putMouseCommonStruct(QJsonObject &file, const MouseCommonStruct &record, int type)
{
    // The old DPI object is taken before the profile is replaced, so dpiToJsonObject can merge
    // into it.
    const QJsonObject oldDpi = profileOf(file).value(KeyDpi).toObject();
    file.insert(KeyProfile, mouseCommonStructToJsonObject(record, oldDpi));
    // The word of the type the file is written for, not of the record's own type.
    file.insert(KeyMouseType, getMouseModelName(type));
}

// The read, merge and write run under one hold of the recursive mutex. Top-level keys other than
// the profile and MouseType are kept, and a file that does not parse is replaced by one holding
// only those two.
bool JsonHandle::setMouseCommonStruct(const MouseCommonStruct &record, int type, int id)
{
    const QString path = currentConfigJsonFilePath(type, id);
    QMutexLocker locker(&fileMutex());
    QJsonObject file = readJsonObject(path);
    putMouseCommonStruct(file, record, type);
    return writeJsonObject(path, file);
}

QJsonObject JsonHandle::getMouseDataV3Object(int type, int id)
{
    return profileOf(readJsonObject(currentConfigJsonFilePath(type, id)));
}

int JsonHandle::getReportRate(int type, int id)
{
    return stringToReportRate(getMouseDataV3Object(type, id).value(KeyReportRate).toString());
}

// Appends seven entries to each list without clearing what they already hold. A level missing from
// the file gives flag 0 and value 0, unlike dpiFromJsonObject, which defaults enable to 1. Values
// pass through 16 unsigned bits, so -1 becomes 65535.
void JsonHandle::getDPIPageValue(QList<DWORD> &values, QList<BOOL> &flags, int type, int id)
{
    debugLogFunctionState(QStringLiteral("getDPIPageValue"), 0);
    const QJsonArray levels =
        getMouseDataV3Object(type, id).value(KeyDpi).toObject().value(KeyValue).toArray();
    for (int i = 0; i < DpiLevels; ++i) {
        const QJsonObject level = levels.at(i).toObject();
        flags.append(level.value(KeyGearEnable).toBool() ? 1 : 0);
        values.append(DWORD(std::uint16_t(level.value(KeyGearCurrentValue).toInt(0))));
    }
}

// Both zones are read through lightFromJsonObject, so missing values become 0 before
// lightZoneToColorZone converts them.
LightColorParam JsonHandle::getLightColorParam(int type, int id)
{
    const QJsonObject light = getMouseDataV3Object(type, id).value(KeyLight).toObject();
    LightColorParam param;
    param.wheel = lightZoneToColorZone(lightFromJsonObject(light.value(KeyWheel).toObject()));
    param.logo = lightZoneToColorZone(lightFromJsonObject(light.value(KeyLogo).toObject()));
    return param;
}
