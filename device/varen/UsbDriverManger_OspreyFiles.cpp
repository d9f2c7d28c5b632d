// Configuration files of the Varen manager: loading one into the mouse, saving the mouse's
// profile, comparing the two, and the family's old text files.

#include "device/varen/UsbDriverManger_Osprey.h"

#include "device/common/ConfigFileLoading.h"
#include "device/common/CurrentMouseType.h"
#include "device/common/MouseFileComparison.h"
#include "device/varen/VarenOldTextFile.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/PathHelpers.h"

#include <QFile>

namespace {

// Every save marks the record with the picture number these models always show.
constexpr std::uint8_t SavedPictureNumber = 7;

MouseType currentType()
{
    return MouseType(currentMouseType.load());
}

} // namespace

bool UsbDriverManger_Osprey::saveConfigFile(int number)
{
    if (number < 0) {
        // Nothing selected: there is no file to keep in step, and "Config-1.json" would turn
        // up in the configuration list.
        debugLog(QStringLiteral("UsbDriverManger_Osprey: no configuration selected, nothing saved"));
        return true;
    }
    commonRecord.oled.number = SavedPictureNumber;
    // The record and the sixteen macros in one rewrite: the GUI thread never reads a file
    // saved half-way, and a change costs one file write instead of seventeen.
    const bool saved = jsonHandle.setMouseCommonStructAndMacros(commonRecord, buttonMacros, currentMouseType, number);
    if (!saved)
        debugLog(QStringLiteral("UsbDriverManger_Osprey: configuration %1 could not be saved").arg(number));
    return saved;
}

void UsbDriverManger_Osprey::SaveConfigFileByConfigureNumber(int number)
{
    saveConfigFile(number);
}

BOOL UsbDriverManger_Osprey::LoadConfigFileByNumber(int number)
{
    debugLog(QStringLiteral("UsbDriverManger_Osprey LoadConfigFileByNumber number %1").arg(number));
    const MouseType type = currentType();
    const MouseCommonStruct before = commonRecord;
    const std::uint8_t ownType = commonRecord.mouseType;
    // Through the shared loading: a file still in the old form is migrated first, and one made
    // for another model is converted.
    commonRecord = loadMouseCommonStructForType(type, number);
    commonRecord.mouseType = ownType;
    bool blocksWritten = true;
    for (int button : macroButtons()) {
        const MacroCommonStruct held = macroOf(button);
        macroOf(button) = jsonHandle.getMacroCommonStruct(button, type, number);
        // A block the mouse did not take still plays the macro held before.
        if (!writeButtonMacro(button)) {
            debugLog(QStringLiteral("LoadConfigFileByNumber: macro of button %1 not written").arg(button));
            macroOf(button) = held;
            blocksWritten = false;
        }
    }
    if (!WriteProfileToMouse()) {
        commonRecord = before;
        return FALSE;
    }
    return blocksWritten ? TRUE : FALSE;
}

BOOL UsbDriverManger_Osprey::CompareFileAndMouse()
{
    return compareProfileWithSelectedConfig(&commonRecord, configureNumber) ? TRUE : FALSE;
}

// ---- Old text files ----

QString UsbDriverManger_Osprey::getOldConfigFilePath(int n) const
{
    const QString folder = getConfigFilesPath() + QStringLiteral("/MouseFile/") + mouseName
                           + (n == 0 ? QStringLiteral("/OriginalFile") : QStringLiteral("/AFile"));
    makeDirPath(folder);
    const QString path = folder + QStringLiteral("/Config") + QString::number(n) + QStringLiteral(".txt");
    debugLog(QStringLiteral("getOldConfigFilePath ") + path);
    return path;
}

void UsbDriverManger_Osprey::TurnOldTxtFileToNewJsonFile()
{
    if (!isFileExists(getOldConfigFilePath(1)))
        return;
    QFile::remove(getOldConfigFilePath(0));
    const int type = currentMouseType;
    for (int n = 1; n <= OldConfigCount; ++n) {
        const QString path = getOldConfigFilePath(n);
        if (!isFileExists(path))
            continue;
        debugLog(QStringLiteral("TurnOldTxtFileToNewJsonFile ") + path);
        QFile text(path);
        VarenOldTextFile old;
        if (!text.open(QIODevice::ReadOnly) || !VarenOldTextFile::parse(text.readAll(), old)) {
            // A file shorter than its record holds no configuration we can read; it stays
            // for whoever can tell what it is.
            debugLog(QStringLiteral("TurnOldTxtFileToNewJsonFile: not readable, kept ") + path);
            continue;
        }
        text.close();
        bool written = jsonHandle.setGunShootStruct(old.record, type, n);
        for (int slot = 0; written && slot < VarenOldTextFile::MacroSlots; ++slot)
            written = jsonHandle.setLegacyMacroStruct(old.macros[std::size_t(slot)], slot, type, n);
        // The text file goes only once its content is in the configuration file.
        if (written)
            QFile::remove(path);
        else
            debugLog(QStringLiteral("TurnOldTxtFileToNewJsonFile: not stored, kept ") + path);
    }
}

void UsbDriverManger_Osprey::CreateDefaultOldTxtFiles()
{
    // Reading a configuration migrates and converts its file; nothing else is kept.
    const MouseType type = currentType();
    for (int n = 1; n <= OldConfigCount; ++n) {
        loadMouseCommonStructForType(type, n);
        for (int button : macroButtons())
            jsonHandle.getMacroCommonStruct(button, type, n);
    }
}

void UsbDriverManger_Osprey::RemoveOldTxtFiles()
{
    for (int n = 1; n <= OldConfigCount; ++n)
        QFile::remove(getOldConfigFilePath(n));
}
