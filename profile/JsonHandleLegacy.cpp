// Configuration data in the forms older program versions wrote: raw device bytes and
// device-format macros.
#include "profile/JsonHandle.h"

#include "profile/PathHelpers.h"

#include <QMutexLocker>

namespace {

const QString KeyLegacyProfile = QStringLiteral("MouseDataOfGamingMode");
const QString KeyLegacyMacros = QStringLiteral("MacroDataOfGamingMode");
const QString KeyRepeatTimes = QStringLiteral("RepeatTimes");
const QString KeyMacroSize = QStringLiteral("MacroSize");
const QString KeyMacro = QStringLiteral("Macro");

// Numbers from the file may be anything; unsigned arithmetic keeps the cut to a byte or a
// word well defined.
std::uint32_t bitsOf(const QJsonValue &value)
{
    return std::uint32_t(value.toInt(0));
}

// Bytes "0" to count - 1 of the legacy profile; a file without one leaves the bytes (the
// type's default record) alone.
void readLegacyBytes(const QJsonObject &file, std::uint8_t *bytes, int count)
{
    if (!file.contains(KeyLegacyProfile))
        return;
    const QJsonObject legacy = file.value(KeyLegacyProfile).toObject();
    for (int i = 0; i < count; ++i)
        bytes[i] = std::uint8_t(bitsOf(legacy.value(QString::number(i))));
}

// The slot's member of the legacy macros. False when the file has no legacy macros at all:
// the caller then keeps its defaults. A missing slot gives an empty member.
bool readLegacyMacroMember(int type, int id, int slot, QJsonObject &member)
{
    const QJsonObject file = JsonHandle::readJsonObject(currentConfigJsonFilePath(type, id));
    if (!file.contains(KeyLegacyMacros))
        return false;
    member = file.value(KeyLegacyMacros).toObject().value(QString::number(slot)).toObject();
    return true;
}

} // namespace

bool JsonHandle::hasLegacyMouseData(int type, int id)
{
    return readJsonObject(currentConfigJsonFilePath(type, id)).contains(KeyLegacyProfile);
}

GunShootStruct JsonHandle::getGunShootStruct(int type, int id)
{
    const QString path = currentConfigJsonFilePath(type, id);
    QMutexLocker locker(&fileMutex());
    GunShootStruct record = defaultGunShootRecord(type);
    bool ok = false;
    const QJsonObject file = readJsonObject(path, &ok);
    if (!ok) {
        setGunShootStruct(record, type, id);
        return record;
    }
    readLegacyBytes(file, record.bytes, GunShootStruct::Size);
    return record;
}

LegacyMouseData128 JsonHandle::getLegacyMouseData128(int type, int id)
{
    LegacyMouseData128 record = defaultLegacyMouseData128(type);
    readLegacyBytes(readJsonObject(currentConfigJsonFilePath(type, id)), record.bytes,
                    LegacyMouseData128::Size);
    return record;
}

LegacyMacroStruct JsonHandle::getLegacyMacroStruct(int type, int id, int slot)
{
    LegacyMacroStruct macro;
    QJsonObject member;
    if (!readLegacyMacroMember(type, id, slot, member))
        return macro;
    const std::uint32_t repeat = bitsOf(member.value(KeyRepeatTimes));
    macro.repeatHigh = std::uint8_t(std::int32_t(repeat) / 256);
    macro.repeatLow = std::uint8_t(repeat);
    const QJsonArray bytes = member.value(KeyMacro).toArray();
    // Words are stored low byte first; an odd count is a broken macro and gives no words.
    if (bytes.size() % 2 == 0) {
        for (int k = 0; k + 1 < bytes.size(); k += 2) {
            const std::uint32_t word = bitsOf(bytes.at(k)) + 256u * bitsOf(bytes.at(k + 1));
            macro.words.append(std::uint16_t(word));
        }
    }
    return macro;
}

LegacyMacroBlock JsonHandle::getLegacyMacroBlock(int type, int id, int slot)
{
    LegacyMacroBlock block;
    QJsonObject member;
    if (!readLegacyMacroMember(type, id, slot, member))
        return block;
    const std::uint32_t size = bitsOf(member.value(KeyMacroSize));
    const std::uint32_t repeat = bitsOf(member.value(KeyRepeatTimes));
    block.bytes[0] = std::uint8_t(size);
    block.bytes[1] = std::uint8_t(size >> 8);
    block.bytes[2] = std::uint8_t(repeat);
    block.bytes[3] = std::uint8_t(repeat >> 8);
    const QJsonArray events = member.value(KeyMacro).toArray();
    const int count = qMin(int(events.size()) / 3, LegacyMacroBlock::MaxEvents);
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < 3; ++j)
            block.bytes[4 + 3 * k + j] = std::uint8_t(bitsOf(events.at(3 * k + j)));
    }
    return block;
}

QJsonObject JsonHandle::legacyRecordToJsonObject(const GunShootStruct &record)
{
    QJsonObject object;
    for (int i = 0; i < GunShootStruct::Size; ++i)
        object.insert(QString::number(i), int(record.bytes[i]));
    return object;
}

QJsonObject JsonHandle::legacyMacroToJsonObject(const LegacyMacroStruct &macro)
{
    QJsonArray bytes;
    for (std::uint16_t word : macro.words) {
        bytes.append(int(word & 0xFF));
        bytes.append(int(word >> 8));
    }
    return QJsonObject{{KeyRepeatTimes, macro.repeatHigh * 256 + macro.repeatLow},
                       {KeyMacro, bytes}};
}

bool JsonHandle::setGunShootStruct(const GunShootStruct &record, int type, int id)
{
    const QString path = currentConfigJsonFilePath(type, id);
    QMutexLocker locker(&fileMutex());
    QJsonObject file = readJsonObject(path);
    file.insert(KeyLegacyProfile, legacyRecordToJsonObject(record));
    return writeJsonObject(path, file);
}

bool JsonHandle::setLegacyMacroStruct(const LegacyMacroStruct &macro, int slot, int type, int id)
{
    const QString path = currentConfigJsonFilePath(type, id);
    QMutexLocker locker(&fileMutex());
    QJsonObject file = readJsonObject(path);
    QJsonObject macros = file.value(KeyLegacyMacros).toObject();
    macros.insert(QString::number(slot), legacyMacroToJsonObject(macro));
    file.insert(KeyLegacyMacros, macros);
    return writeJsonObject(path, file);
}
