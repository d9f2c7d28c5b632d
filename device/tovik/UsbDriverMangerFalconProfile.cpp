// The whole profile of the Tovik managers: reading it from the mouse, writing it, loading and
// comparing configurations, the OLED picture and the text files of an earlier program version.
#include "device/tovik/UsbDriverMangerFalcon.h"

#include "device/common/ConfigFileLoading.h"
#include "device/common/CurrentMouseType.h"
#include "device/common/MouseFileComparison.h"
#include "device/tovik/TranslateStructTovik.h"
#include "device/tovik/USBDriverFalcon.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/PictureBounds.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

constexpr int OldTxtFileCount = 5; // user files 1..5; file 0 is the factory one
constexpr int OldTxtMacroCount = 14;

QString backupPathOf(const QString &path)
{
    QString backup = path + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = path + QStringLiteral(".bak") + QString::number(n);
    return backup;
}

} // namespace

// ---- Reading and writing the whole profile ----

BOOL UsbDriverMangerFalcon::CompareFileAndMouse()
{
    return compareProfileWithSelectedConfig(&m_profile, m_configureNumber) ? TRUE : FALSE;
}

BOOL UsbDriverMangerFalcon::GetProfileData()
{
    if (!ready())
        return FALSE;
    TovikProfileRecord record = prepareTovikProfileRecord();
    if (!m_transport->GetProfileData(&record))
        return FALSE;
    m_translator->deviceProfileToCommon(record, m_profile, mouseType());
    return readMacroTable();
}

BOOL UsbDriverMangerFalcon::readMacroTable()
{
    // Several buttons read the same slot (12, 13, 14 and 17 read slot 0): each slot is asked
    // once. A slot that is free leaves its entries as they were.
    std::map<int, std::optional<TovikMacroBlock>> blockOfSlot;
    for (auto &[button, entry] : m_macroTable) {
        const int slot = macroSlotIndex(button);
        auto found = blockOfSlot.find(slot);
        if (found == blockOfSlot.end()) {
            std::optional<TovikMacroBlock> block;
            if (!m_transport->IsMacroSlotFree(slot)) {
                block.emplace();
                // A slot in use that cannot be read makes the read a failed one.
                if (!m_transport->ReadMacroBlock(&*block, slot, false))
                    return FALSE;
            }
            found = blockOfSlot.emplace(slot, block).first;
        }
        if (found->second)
            m_translator->deviceBlockToMacro(*found->second, entry);
    }
    return TRUE;
}

BOOL UsbDriverMangerFalcon::WriteSettingsToMouse()
{
    if (!ready())
        return FALSE;
    const MCDPIStruct &dpi = m_profile.dpi;
    BYTE table[TovikMemory::DpiTableSize];
    const int count = dpiCodeTable(dpi.value, dpi.enable, getMaxDPIGearByMouseType(mouseType()), table);
    // No level, or no current one (a gear of 0), is nothing the mouse can run.
    if (count == 0 || dpi.gear == 0) {
        debugLog(QStringLiteral("WriteSettingsToMouse: DPI levels %1, current %2; nothing written")
                     .arg(count)
                     .arg(dpi.gear));
        return FALSE;
    }
    // A current level beyond the enabled ones (a configuration of a model with more levels)
    // becomes the last one.
    if (dpi.gear > count)
        m_profile.dpi.gear = std::uint8_t(count);
    TovikProfileRecord record = prepareTovikProfileRecord();
    if (!m_translator->commonToDeviceProfile(m_profile, record, mouseType()))
        return FALSE;
    // The mouse knows only its number of levels: the enabled ones go first, as a change of the
    // DPI list writes them, or a disabled level in the middle would be run in place of the last.
    std::copy(table, table + 2 * TovikMemory::DpiLevels,
              record.begin() + TovikMemory::recordOffsetOf(TovikMemory::DpiTable));
    record[TovikMemory::recordOffsetOf(TovikMemory::DpiWord) + TovikMemory::HighestDpiLevelByte] = BYTE(count - 1);
    return m_transport->SetProfileData(&record);
}

BOOL UsbDriverMangerFalcon::LoadConfigFileByNumber(int number)
{
    debugLog(QStringLiteral("UsbDriverMangerFalcon LoadConfigFileByNumber number %1").arg(number));
    const MouseCommonStruct before = m_profile;
    m_profile = loadMouseCommonStructForType(MouseType(currentMouseType.load()), number);
    // A mouse that did not take the settings keeps its profile, and so does the program.
    if (!WriteSettingsToMouse()) {
        m_profile = before;
        return FALSE;
    }
    return writeHeldMacros() ? TRUE : FALSE;
}

bool UsbDriverMangerFalcon::writeHeldMacros()
{
    bool allWritten = true;
    for (const auto &[button, macro] : m_macroTable) {
        if (macro.items.isEmpty())
            continue;
        TovikMacroBlock block;
        if (!encodeMacro(macro, block) || !m_transport->WriteMacroBlock(macroSlotIndex(button), block, false)) {
            debugLog(QStringLiteral("LoadConfigFileByNumber: macro of button %1 not written").arg(button));
            allWritten = false;
        }
    }
    return allWritten;
}

BOOL UsbDriverMangerFalcon::WriteProfileToMouse()
{
    return WriteSettingsToMouse();
}

// ---- OLED picture ----

BOOL UsbDriverMangerFalcon::WriteImageToMouse(MouseType type, QString configNumber, int pictureNumber, int configure)
{
    if (!m_transport)
        return FALSE;
    const DWORD mode = DWORD(configure);
    if (configNumber == QLatin1String("0")) {
        // Back to the DPI display, and the configuration's picture goes.
        if (!m_transport->SetPictureSelector(TovikMemory::PictureSelectorNone, mode) || !writeScreenCode(ShowDPIValue))
            return FALSE;
        m_profile.oled.number = std::uint8_t(TovikMemory::PictureSelectorNone);
        m_profile.oled.mode = ShowDPIValue;
        const bool saved = saveProfile();
        QFile::remove(currentPicturePath(type, QString::number(selectedConfigId())));
        return saved;
    }
    // A picture that cannot be read leaves the screen blank (all bits 0).
    QImage image(64, 48, QImage::Format_Mono);
    image.fill(0);
    const QImage loaded = readBoundedImage(currentPicturePath(type, configNumber));
    if (!loaded.isNull())
        image = loaded;
    image = image.convertToFormat(QImage::Format_Mono).scaled(64, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    BYTE bytes[USBDriverFalcon::PictureBytes];
    if (!USBDriverFalcon::ImageToByteArr(image, bytes, USBDriverFalcon::PictureBytes))
        return FALSE;
    if (!m_transport->WritePicture(pictureNumber, bytes)
        || !m_transport->SetPictureSelector(TovikMemory::PictureSelectorUser, mode)
        || !writeScreenCode(ShowUserPicture))
        return FALSE;
    m_profile.oled.number = std::uint8_t(TovikMemory::PictureSelectorUser);
    m_profile.oled.mode = ShowUserPicture;
    return saveProfile();
}

BOOL UsbDriverMangerFalcon::ReadImageFromMouse(int pictureNumber, QImage *image, int)
{
    BYTE bytes[USBDriverFalcon::PictureBytes];
    if (!image || !m_transport || !m_transport->ReadPicture(pictureNumber, bytes))
        return FALSE;
    return USBDriverFalcon::ByteArrToImage(image, bytes, USBDriverFalcon::PictureBytes);
}

// ---- Text files of an earlier program version ----

QString UsbDriverMangerFalcon::getConfigFilePath(int type, int i)
{
    const QString folder = getMouseFolderPath(type, i == 0 ? QStringLiteral("OriginalFile") : QStringLiteral("AFile"));
    makeDirPath(folder);
    const QString path = folder + QStringLiteral("/Config") + QString::number(i) + QStringLiteral(".txt");
    debugLog(QStringLiteral("getConfigFilePath ") + path);
    return path;
}

void UsbDriverMangerFalcon::TurnOldTxtFileToNewJsonFile()
{
    debugLog(QStringLiteral("TurnOldTxtFileToNewJsonFile"));
    const int type = mouseType();
    if (!QFileInfo::exists(getConfigFilePath(type, 1)))
        return;
    // The files are the user's configurations of that version; they are put aside under a
    // backup name, not deleted, and the next start finds no file 1 to do this again.
    for (int i = 0; i <= OldTxtFileCount; ++i) {
        const QString path = getConfigFilePath(type, i);
        if (!QFileInfo::exists(path))
            continue;
        if (!renameFileOrDir(path, QFileInfo(backupPathOf(path)).fileName()))
            debugLog(QStringLiteral("open failed ") + path);
    }
}

void UsbDriverMangerFalcon::CreateDefaultOldTxtFiles()
{
    debugLog(QStringLiteral("UsbDriverMangerFalcon::saveToOldTxtFile"));
    const int type = mouseType();
    const LegacyMouseData128 record = JsonHandle::defaultLegacyMouseData128(type);
    QByteArray data(reinterpret_cast<const char *>(record.bytes), LegacyMouseData128::Size);
    data.append(QByteArray(OldTxtMacroCount * 4, '\0')); // no macros
    debugLog(QStringLiteral("MOUSE DATA LEN: %1 %2").arg(data.size()).arg(LegacyMouseData128::Size));
    for (int i = 1; i <= OldTxtFileCount; ++i) {
        if (!replaceFileAtomically(getConfigFilePath(type, i), data))
            debugLog(QStringLiteral("saveToOldTxtFile: not written ") + getConfigFilePath(type, i));
    }
}

void UsbDriverMangerFalcon::RemoveOldTxtFiles()
{
    const int type = mouseType();
    for (int i = 1; i <= OldTxtFileCount; ++i)
        removeFileIfExists(QFileInfo(getConfigFilePath(type, i)));
}
