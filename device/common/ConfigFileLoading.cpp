#include "device/common/ConfigFileLoading.h"

#include "device/common/MacroBlock.h"
#include "device/tovik/TovikTranslatorFactory.h"
#include "device/varen/TranslateStruct.h"
#include "profile/ConfigVocabulary.h"
#include "profile/DebugLog.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/ProfileTypeConverter.h"

#include <QMutexLocker>
#include <QVector>

#include <algorithm>
#include <utility>

namespace {

constexpr int VarenLegacySlots = 16;
constexpr int TovikLegacySlots = 14;
const QString KeyConfigName = QStringLiteral("configName");

using ButtonMacros = QVector<std::pair<int, MacroCommonStruct>>;

// The macro a migration starts each slot from.
MacroCommonStruct freshMacro()
{
    MacroCommonStruct macro;
    macro.ignoreDelayTime = 0;
    macro.repeatTimes = 1;
    macro.macroType = 0;
    return macro;
}

// A legacy Varen macro as the device block it was copied from: the two repeat bytes are the
// header, and each stored word holds one two-byte item, its first byte in the low half.
MacroBlock macroBlockOfLegacyMacro(const LegacyMacroStruct &legacy)
{
    MacroBlock block;
    block.header[0] = legacy.repeatHigh;
    block.header[1] = legacy.repeatLow;
    for (std::uint16_t word : legacy.words)
        block.items.append({std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)});
    return block;
}

// Replaces the legacy file by its current form in one atomic write. Only the name survives of
// the old keys: a migrated configuration must keep the name the user knows it by (and the
// default configuration must not come back as a second default).
bool writeMigratedFile(MouseType type, int id, const MouseCommonStruct &record, const ButtonMacros &macros,
                       QJsonObject *unsaved)
{
    const QString path = currentConfigJsonFilePath(type, id);
    const QJsonObject old = JsonHandle::readJsonObject(path);
    QJsonObject file;
    if (old.contains(KeyConfigName))
        file.insert(KeyConfigName, old.value(KeyConfigName));
    JsonHandle::putMouseCommonStruct(file, record, type);
    for (const auto &macro : macros)
        JsonHandle::putMacroCommonStruct(file, macro.first, macro.second);
    if (JsonHandle::writeJsonObject(path, file))
        return true;
    debugLog(QStringLiteral("migrateOldConfigFile: could not replace %1; the old file is kept").arg(path));
    if (unsaved)
        *unsaved = file;
    return false;
}

} // namespace

bool migrateOldVarenConfig(MouseType type, int id, QJsonObject *unsaved)
{
    debugLogFunctionState(QStringLiteral("executeOldVerisionFileOfVaren"), 0);
    QMutexLocker locker(&JsonHandle::fileMutex());
    const GunShootStruct legacy = JsonHandle::getGunShootStruct(type, id);
    const TranslateStruct translator;
    MouseCommonStruct record;
    translator.gunShootStructToMouseCommonStruct(legacy, record, type);
    ButtonMacros macros;
    for (int slot = 0; slot < VarenLegacySlots; ++slot) {
        MacroCommonStruct macro = freshMacro();
        translator.turnMacroStructToMouseCommonStruct(
            macroBlockOfLegacyMacro(JsonHandle::getLegacyMacroStruct(type, id, slot)), macro);
        macros.append({varenOldMacroIndexToButton(slot), macro});
    }
    return writeMigratedFile(type, id, record, macros, unsaved);
}

bool migrateOldTovikConfig(MouseType type, int id, QJsonObject *unsaved)
{
    debugLogFunctionState(QStringLiteral("executeOldVerisionFileOfTovik"), 0);
    const std::unique_ptr<TranslateStructTovik> translator = createTovikTranslator(type);
    if (!translator)
        return false;
    QMutexLocker locker(&JsonHandle::fileMutex());
    const LegacyMouseData128 legacy = JsonHandle::getLegacyMouseData128(type, id);
    TovikProfileRecord deviceRecord{};
    std::copy(std::begin(legacy.bytes), std::end(legacy.bytes), deviceRecord.begin());
    MouseCommonStruct record;
    translator->deviceProfileToCommon(deviceRecord, record, type);
    ButtonMacros macros;
    for (int slot = 0; slot < TovikLegacySlots; ++slot) {
        const LegacyMacroBlock legacyBlock = JsonHandle::getLegacyMacroBlock(type, id, slot);
        TovikMacroBlock block{};
        std::copy(std::begin(legacyBlock.bytes), std::end(legacyBlock.bytes), block.begin());
        MacroCommonStruct macro = freshMacro();
        // A block whose length word claims more than the block leaves the slot's macro empty.
        if (!translator->deviceBlockToMacro(block, macro))
            debugLog(QStringLiteral("executeOldVerisionFileOfTovik: macro slot %1 unreadable").arg(slot));
        macros.append({tovikOldMacroIndexToButton(slot), macro});
    }
    return writeMigratedFile(type, id, record, macros, unsaved);
}

bool migrateOldConfigFile(MouseType type, int id, QJsonObject *unsaved)
{
    QMutexLocker locker(&JsonHandle::fileMutex());
    if (!JsonHandle::hasLegacyMouseData(type, id))
        return true;
    if (isTovikMouse(type))
        return migrateOldTovikConfig(type, id, unsaved);
    if (isVarenMouse(type))
        return migrateOldVarenConfig(type, id, unsaved);
    return true;
}

MouseCommonStruct loadMouseCommonStructForType(MouseType type, int id)
{
    QMutexLocker locker(&JsonHandle::fileMutex());
    QJsonObject unsaved;
    const bool current = migrateOldConfigFile(type, id, &unsaved);
    // When the migrated file could not be written, the old one stays untouched and the caller
    // still gets what the migration made of it.
    MouseCommonStruct record = current ? JsonHandle::getMouseCommonStruct(type, id)
                                       : JsonHandle::mouseCommonStructFromFileObject(unsaved);
    if (record.mouseType != type) {
        ProfileTypeConverter().convertToMouseType(record, type);
        // What the file holds from now on, and what the next load gives.
        record.mouseType = std::uint8_t(type);
        if (current && !JsonHandle::setMouseCommonStruct(record, type, id))
            debugLog(QStringLiteral("loadMouseCommonStructForType: converted record of %1 not stored")
                         .arg(currentConfigJsonFilePath(type, id)));
    }
    return record;
}

MouseCommonStruct getMouseCommonStructByConfigId(MouseType type, int id)
{
    return loadMouseCommonStructForType(type, id);
}
