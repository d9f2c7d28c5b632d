// The accessors of USBDriverFalcon: each setting at its place in the mouse's memory, the
// device profile record, macro blocks and pictures.
#include "device/tovik/USBDriverFalcon.h"

#include "profile/DebugLog.h"

#include <QThread>

#include <array>

using namespace TovikMemory;

namespace {

// Bytes in the parameter row. changeByte's scratch buffer has this size, so every wordSize passed
// to it must not exceed it.
constexpr int ParameterRowSize = 8;
// The last DPI level index a mouse has (seven levels).
constexpr BYTE LastDpiLevel = BYTE(DpiLevels - 1);

} // namespace

// ---- Helpers ----

BOOL USBDriverFalcon::readDwordAt(DWORD mode, DWORD offset, DWORD *value)
{
    // Reads one word at the mode's base plus offset and decodes it with readDword. On any failure
    // *value keeps what it had, and an invalid mode fails before any device traffic.
    if (!value || !validMode(mode))
        return FALSE;
    BYTE bytes[WordSize] = {};
    if (!ReadEEPROM(modeBase(mode) + offset, WordSize, bytes))
        return FALSE;
    *value = readDword(bytes);
    return TRUE;
}

// Encodes value into a word and writes it at the mode's base plus offset with no read first, so
// every byte of that word is replaced.
BOOL USBDriverFalcon::writeDwordAt(DWORD mode, DWORD offset, DWORD value)
{
    if (!validMode(mode))
        return FALSE;
    BYTE bytes[WordSize];
    writeDword(bytes, value);
    return WriteEEPROM(modeBase(mode) + offset, WordSize, bytes);
}

// Reads the whole word at wordOffset and hands back one byte of it. byteIndex is used as given, so
// the caller keeps it within the word.
BOOL USBDriverFalcon::readByte(DWORD mode, DWORD wordOffset, int byteIndex, BYTE *value)
{
    if (!value || !validMode(mode))
        return FALSE;
    BYTE bytes[WordSize] = {};
    if (!ReadEEPROM(modeBase(mode) + wordOffset, WordSize, bytes))
        return FALSE;
    *value = bytes[byteIndex];
    return TRUE;
}

// Read-modify-write of one byte: the other bytes of the row keep the values the mouse holds, and
// nothing is written if the read fails. For example, SetLightMode reads the light word, replaces
// only LightModeByte and writes the word back.
BOOL USBDriverFalcon::changeByte(DWORD mode, DWORD wordOffset, int wordSize, int byteIndex, BYTE value)
{
    if (!validMode(mode))
        return FALSE;
    BYTE bytes[ParameterRowSize] = {};
    const DWORD address = modeBase(mode) + wordOffset;
    if (!ReadEEPROM(address, wordSize, bytes))
        return FALSE;
    bytes[byteIndex] = value;
    return WriteEEPROM(address, wordSize, bytes);
}

// ---- Mode areas and raw offsets ----

BOOL USBDriverFalcon::ReadDeviceArea(BYTE *data, int length, DWORD mode)
{
    // Forwards to ReadModeArea, so the same length rules apply.
    return ReadModeArea(data, length, mode);
}

BOOL USBDriverFalcon::WriteDeviceArea(const BYTE *data, int length, DWORD mode)
{
    return WriteModeArea(data, length, mode);
}

BOOL USBDriverFalcon::ReadModeArea(BYTE *data, int length, DWORD dwMode)
{
    // Reads need at least ModeAreaMinimum bytes in whole words. A length that is not a multiple of
    // WordSize is refused before any device traffic.
    if (length < ModeAreaMinimum || length % WordSize != 0)
        return FALSE;
    return ReadEEPROM(modeBase(dwMode) + ModeArea, length, data);
}

BOOL USBDriverFalcon::WriteModeArea(const BYTE *data, int length, DWORD dwMode)
{
    // Writes are limited the other way: at most ModeAreaMinimum bytes, again in whole words.
    if (length > ModeAreaMinimum || length % WordSize != 0)
        return FALSE;
    return WriteEEPROM(modeBase(dwMode) + ModeArea, length, data);
}

// Raw access at a caller-chosen offset inside the mode. GetProfileData and SetProfileData use it
// to move the whole key table and settings block.
BOOL USBDriverFalcon::ReadModeEEPROM(BYTE *data, int length, DWORD dwMode, int offset)
{
    return ReadEEPROM(modeBase(dwMode) + DWORD(offset), length, data);
}

BOOL USBDriverFalcon::WriteModeEEPROM(const BYTE *data, int length, DWORD dwMode, int offset)
{
    return WriteEEPROM(modeBase(dwMode) + DWORD(offset), length, data);
}

// ---- Key codes ----

BOOL USBDriverFalcon::GetKeyCode(int key, DWORD *code, DWORD dwMode)
{
    // Keys are numbered from 1, so key 1 uses KeyPositions[0] and key KeyCount uses the last
    // entry.
    if (key < 1 || key > KeyCount)
        return FALSE;
    return readDwordAt(dwMode, keyCodeOffset(KeyPositions[key - 1]), code);
}

BOOL USBDriverFalcon::SetKeyCode(int key, DWORD code, DWORD dwMode)
{
    if (key < 1 || key > KeyCount)
        return FALSE;
    return writeDwordAt(dwMode, keyCodeOffset(KeyPositions[key - 1]), code);
}

// ---- Settings block ----

BOOL USBDriverFalcon::GetReportInterval(DWORD *interval, DWORD dwMode)
{
    return readDwordAt(dwMode, ReportInterval, interval);
}

BOOL USBDriverFalcon::SetReportInterval(DWORD interval, DWORD dwMode)
{
    return writeDwordAt(dwMode, ReportInterval, interval);
}

BOOL USBDriverFalcon::GetSilentHeight(DWORD *value, DWORD dwMode)
{
    return readDwordAt(dwMode, SilentHeight, value);
}

BOOL USBDriverFalcon::SetSilentHeight(DWORD value, DWORD dwMode)
{
    return writeDwordAt(dwMode, SilentHeight, value);
}

BOOL USBDriverFalcon::ReadDPITable(BYTE *data, int length, DWORD dwMode)
{
    // A length of 0 is accepted and copies nothing, but the full table is still read from the
    // mouse. Only the first length bytes reach data.
    if (!data || length < 0 || length > DpiTableSize || !validMode(dwMode))
        return FALSE;
    BYTE table[DpiTableSize] = {};
    if (!ReadEEPROM(modeBase(dwMode) + DpiTable, DpiTableSize, table))
        return FALSE;
    std::copy(table, table + length, data);
    return TRUE;
}

BOOL USBDriverFalcon::WriteDPITable(const BYTE *data, int length, DWORD dwMode)
{
    if (!data || length <= 0 || length > DpiTableSize || !validMode(dwMode))
        return FALSE;
    BYTE table[DpiTableSize] = {};
    std::copy(data, data + length, table);
    // Only a write of the whole table covers its last word. Shorter writes leave that word on the
    // mouse as it was.
    if (length == DpiTableSize) {
        // The table's last word holds the highest level index: write back what the mouse has.
        BYTE word[WordSize] = {};
        // If this read fails, the caller's own last two bytes are written unchanged.
        if (ReadEEPROM(modeBase(dwMode) + DpiWord, WordSize, word)) {
            table[DpiTableSize - 2] = word[HighestDpiLevelByte];
            table[DpiTableSize - 1] = 0;
        }
    }
    return WriteEEPROM(modeBase(dwMode) + DpiTable, length, table);
}

BOOL USBDriverFalcon::SetHighestDpiLevel(BYTE level, DWORD dwMode)
{
    // Levels count from 0, so with seven levels 0..6 pass and 7 is refused before any device
    // traffic.
    if (level > LastDpiLevel) {
        debugLog(QStringLiteral("SetHighestDpiLevel: %1 is no level index").arg(level));
        return FALSE;
    }
    return changeByte(dwMode, DpiWord, WordSize, HighestDpiLevelByte, level);
}

BOOL USBDriverFalcon::GetHighestDpiLevel(BYTE *level, DWORD dwMode)
{
    return readByte(dwMode, DpiWord, HighestDpiLevelByte, level);
}

BOOL USBDriverFalcon::GetDpiLedRateLightIntensity(BYTE *dpiLevel, BYTE *lightMode, BYTE *breathRate,
                                                  BYTE *intensity, DWORD dwMode)
{
    // All four outputs come from one read of the light word, so they reflect the same state of the
    // mouse.
    if (!dpiLevel || !lightMode || !breathRate || !intensity || !validMode(dwMode))
        return FALSE;
    BYTE bytes[WordSize] = {};
    if (!ReadEEPROM(modeBase(dwMode) + LightWord, WordSize, bytes))
        return FALSE;
    *dpiLevel = bytes[CurrentDpiLevelByte];
    *lightMode = bytes[LightModeByte];
    *breathRate = bytes[BreathRateByte];
    *intensity = bytes[LightIntensityByte];
    return TRUE;
}

BOOL USBDriverFalcon::SetDpiLedRateLightIntensity(BYTE dpiLevel, BYTE lightMode, BYTE breathRate, BYTE intensity,
                                                  DWORD dwMode)
{
    // The whole light word is written at once. A caller that changes only the light, such as the
    // manager's SetLightParameter, reads the current DPI level first and passes it back so it is
    // kept.
    if (!validMode(dwMode))
        return FALSE;
    const BYTE bytes[WordSize] = {dpiLevel, lightMode, breathRate, intensity};
    return WriteEEPROM(modeBase(dwMode) + LightWord, WordSize, bytes);
}

BOOL USBDriverFalcon::GetCurrentDpiLevel(BYTE *level, DWORD dwMode)
{
    return readByte(dwMode, LightWord, CurrentDpiLevelByte, level);
}

// Each single-byte setter in this block goes through changeByte, so changing one field of the
// light word leaves the other three as the mouse has them.
BOOL USBDriverFalcon::SetCurrentDpiLevel(BYTE level, DWORD dwMode)
{
    return changeByte(dwMode, LightWord, WordSize, CurrentDpiLevelByte, level);
}

BOOL USBDriverFalcon::GetLightMode(BYTE *value, DWORD dwMode)
{
    return readByte(dwMode, LightWord, LightModeByte, value);
}

BOOL USBDriverFalcon::SetLightMode(BYTE value, DWORD dwMode)
{
    return changeByte(dwMode, LightWord, WordSize, LightModeByte, value);
}

BOOL USBDriverFalcon::GetBreathRate(BYTE *value, DWORD dwMode)
{
    return readByte(dwMode, LightWord, BreathRateByte, value);
}

BOOL USBDriverFalcon::SetBreathRate(BYTE value, DWORD dwMode)
{
    return changeByte(dwMode, LightWord, WordSize, BreathRateByte, value);
}

BOOL USBDriverFalcon::GetLightIntensity(BYTE *value, DWORD dwMode)
{
    return readByte(dwMode, LightWord, LightIntensityByte, value);
}

BOOL USBDriverFalcon::SetLightIntensity(BYTE value, DWORD dwMode)
{
    return changeByte(dwMode, LightWord, WordSize, LightIntensityByte, value);
}

BOOL USBDriverFalcon::GetDisplayListWord(DWORD *value, DWORD dwMode)
{
    return readDwordAt(dwMode, DisplayListWord, value);
}

// Writing the whole word replaces all its bytes at once, including the OLED brightness and the
// list-macro pointer and count that the byte setters below change one at a time.
BOOL USBDriverFalcon::SetDisplayListWord(DWORD value, DWORD dwMode)
{
    return writeDwordAt(dwMode, DisplayListWord, value);
}

BOOL USBDriverFalcon::GetOledBrightness(BYTE *value, DWORD dwMode)
{
    return readByte(dwMode, DisplayListWord, OledBrightnessByte, value);
}

BOOL USBDriverFalcon::SetOledBrightness(BYTE value, DWORD dwMode)
{
    return changeByte(dwMode, DisplayListWord, WordSize, OledBrightnessByte, value);
}

BOOL USBDriverFalcon::GetListMacroPointer(BYTE *value, DWORD dwMode)
{
    return readByte(dwMode, DisplayListWord, ListMacroPointerByte, value);
}

BOOL USBDriverFalcon::SetListMacroPointer(BYTE value, DWORD dwMode)
{
    return changeByte(dwMode, DisplayListWord, WordSize, ListMacroPointerByte, value);
}

BOOL USBDriverFalcon::SetListMacroCount(BYTE count, DWORD dwMode)
{
    return changeByte(dwMode, DisplayListWord, WordSize, ListMacroCountByte, count);
}

BOOL USBDriverFalcon::GetListMacroCount(BYTE *count, DWORD dwMode)
{
    if (!count)
        return FALSE;
    // On a failed read, including an invalid mode, *count is set to 0, so a caller that ignores
    // the result sees an empty list.
    if (!readByte(dwMode, DisplayListWord, ListMacroCountByte, count)) {
        *count = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL USBDriverFalcon::SetPictureSelector(DWORD value, DWORD dwMode)
{
    return writeDwordAt(dwMode, PictureSelector, value);
}

BOOL USBDriverFalcon::GetPictureSelector(DWORD *value, DWORD dwMode)
{
    return readDwordAt(dwMode, PictureSelector, value);
}

BOOL USBDriverFalcon::SetParameterByte(int index, BYTE value, DWORD dwMode)
{
    // Only the byte at index changes. The rest of the ParameterRowSize-byte row is written back as
    // read.
    if (index < 0 || index >= ParameterCount)
        return FALSE;
    return changeByte(dwMode, ParameterRow, ParameterRowSize, index, value);
}

BOOL USBDriverFalcon::GetParameterByte(int index, BYTE *value, DWORD dwMode)
{
    // Reads the whole row to return one byte. ReadMouseParameters calls this once per index, so
    // each call is a separate device read.
    if (index < 0 || index >= ParameterCount || !value || !validMode(dwMode))
        return FALSE;
    BYTE row[ParameterRowSize] = {};
    if (!ReadEEPROM(modeBase(dwMode) + ParameterRow, ParameterRowSize, row))
        return FALSE;
    *value = row[index];
    return TRUE;
}

BOOL USBDriverFalcon::SetOledWord(DWORD value, DWORD dwMode)
{
    return writeDwordAt(dwMode, OledWord, value);
}

BOOL USBDriverFalcon::GetOledWord(DWORD *value, DWORD dwMode)
{
    return readDwordAt(dwMode, OledWord, value);
}

BOOL USBDriverFalcon::SetOledScreenCode(BYTE code, BYTE offFlag, DWORD dwMode)
{
    // The screen code and off flag change together in one write, while the OLED word's other bytes
    // keep the mouse's values.
    if (!validMode(dwMode))
        return FALSE;
    BYTE bytes[WordSize] = {};
    const DWORD address = modeBase(dwMode) + OledWord;
    if (!ReadEEPROM(address, WordSize, bytes))
        return FALSE;
    bytes[OledScreenCodeByte] = code;
    bytes[OledOffFlagByte] = offFlag;
    return WriteEEPROM(address, WordSize, bytes);
}

BOOL USBDriverFalcon::GetOledScreenCode(BYTE *code, DWORD dwMode)
{
    if (!code)
        return FALSE;
    // As with the list-macro count, a failed read sets *code to 0.
    if (!readByte(dwMode, OledWord, OledScreenCodeByte, code)) {
        *code = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL USBDriverFalcon::SetReserved4B0(DWORD value, DWORD dwMode)
{
    return writeDwordAt(dwMode, Reserved4B0, value);
}

BOOL USBDriverFalcon::GetReserved4B0(DWORD *value, DWORD dwMode)
{
    return readDwordAt(dwMode, Reserved4B0, value);
}

BOOL USBDriverFalcon::SetReserved4B4(DWORD value, DWORD dwMode)
{
    return writeDwordAt(dwMode, Reserved4B4, value);
}

BOOL USBDriverFalcon::GetReserved4B4(DWORD *value, DWORD dwMode)
{
    return readDwordAt(dwMode, Reserved4B4, value);
}

BOOL USBDriverFalcon::GetLedColor(DWORD *color, int offset, DWORD dwMode)
{
    // offset is in bytes from the start of the colour matrix. Entry n lives at offset n *
    // WordSize, matching the layout used by GetLedColorMatrixAll.
    return readDwordAt(dwMode, ColorMatrix + DWORD(offset), color);
}

BOOL USBDriverFalcon::SetLedColor(DWORD color, int offset, DWORD dwMode)
{
    return writeDwordAt(dwMode, ColorMatrix + DWORD(offset), color);
}

BOOL USBDriverFalcon::SetLedColorMatrixAll(const DWORD *colors, int count, DWORD dwMode)
{
    debugLog(QString::asprintf("SetLedColorMatrixAll %x", colors && count > 0 ? colors[0] : 0));
    // Only count entries from the start of the matrix are written, and later entries keep their
    // device values. The log line runs before the checks and prints 0 when there is nothing to
    // show.
    if (!colors || count <= 0 || count > ColorEntries || !validMode(dwMode))
        return FALSE;
    BYTE bytes[ColorEntries * WordSize] = {};
    for (int i = 0; i < count; ++i)
        writeDword(bytes + WordSize * i, colors[i]);
    return WriteEEPROM(modeBase(dwMode) + ColorMatrix, count * WordSize, bytes);
}

BOOL USBDriverFalcon::GetLedColorMatrixAll(DWORD *colors, int count, DWORD dwMode)
{
    debugLog(QString::asprintf("GetLedColorMatrixAll %x", count));
    // Reads count entries in one transfer. GetLightParameter asks for just the first.
    if (!colors || count <= 0 || count > ColorEntries || !validMode(dwMode))
        return FALSE;
    BYTE bytes[ColorEntries * WordSize] = {};
    if (!ReadEEPROM(modeBase(dwMode) + ColorMatrix, count * WordSize, bytes))
        return FALSE;
    for (int i = 0; i < count; ++i)
        colors[i] = readDword(bytes + WordSize * i);
    return TRUE;
}

// ---- The device profile record ----

BOOL USBDriverFalcon::GetProfileData(TovikProfileRecord *record)
{
    debugLog(QStringLiteral("USBDriverFalcon GetProfileData currentThreadId %1")
                 .arg(quintptr(QThread::currentThreadId()), 0, 16));
    debugLog(QStringLiteral("USBDriverFalcon::GetProfileData"));
    if (!record)
        return FALSE;
    // Fields are written at fixed Record offsets inside the caller's record, so any field not read
    // keeps what the record already held.
    BYTE *bytes = record->data();
    // These three answers may be missing without failing the read.
    int mode = 0;
    if (GetCurrentConfigure(&mode))
        writeDword(bytes + RecordCurrentMode, DWORD(mode));
    WORD deviceWord = 0;
    if (GetDeviceWord(&deviceWord))
        writeWord(bytes + RecordDeviceWord, deviceWord);
    DWORD battery = 0;
    if (GetBatteryRaw(&battery))
        writeDword(bytes + RecordBattery, battery);
    // The key table and settings come from m_currentMode, not from the mode the mouse reported
    // above. A failed key-table read skips the settings read.
    if (!ReadModeEEPROM(bytes + RecordKeyTable, KeyTableSize, DWORD(m_currentMode), int(KeyTable)))
        return FALSE;
    return ReadModeEEPROM(bytes + RecordSettings, SettingsSize, DWORD(m_currentMode), int(Settings));
}

BOOL USBDriverFalcon::SetProfileData(const TovikProfileRecord *record)
{
    if (!record)
        return FALSE;
    const BYTE *bytes = record->data();
    // Writes back the same two blocks GetProfileData reads, into m_currentMode. The record's mode,
    // device word and battery fields are not sent.
    if (!WriteModeEEPROM(bytes + RecordKeyTable, KeyTableSize, DWORD(m_currentMode), int(KeyTable)))
        return FALSE;
    return WriteModeEEPROM(bytes + RecordSettings, SettingsSize, DWORD(m_currentMode), int(Settings));
}

// ---- Outside the modes ----

BOOL USBDriverFalcon::GetMousePid(BYTE *low, BYTE *high)
{
    debugLog(QStringLiteral("GetMousePid"));
    debugLog(QString::asprintf("ReadEEPROM %x", MousePid));
    if (!low || !high)
        return FALSE;
    // The request holds the read command, the length to read and the four-byte address from index
    // 2. The answer comes back in the same buffer, with data starting at MemoryAnswerHead.
    std::array<BYTE, AnswerSize> buffer{CmdRead, BYTE(MousePidReadLength)};
    writeDword(buffer.data() + 2, MousePid);
    if (!Transact(buffer.data(), MemoryRequestHead, MemoryAnswerHead + MousePidReadLength))
        return FALSE;
    *low = buffer[MemoryAnswerHead];
    *high = buffer[MemoryAnswerHead + 1];
    return TRUE;
}

DWORD USBDriverFalcon::macroAddress(int slot, bool list) const
{
    return macroSlotAddress(slot, list);
}

BOOL USBDriverFalcon::WriteMacroBlock(int slot, const TovikMacroBlock &block, bool list)
{
    const DWORD address = macroAddress(slot, list);
    debugLog(QString::asprintf("macro addr:%0x %d %d", address, list ? 1 : 0, slot));
    // The address is computed and logged before the slot check, so a rejected slot still shows an
    // address in the log.
    if (slot < 0 || slot >= SingleMacroSlots)
        return FALSE;
    // The block's first word holds its whole length. That many bytes from the block's start,
    // length word included, are written.
    const int length = readWord(block.data());
    // A length beyond the slot would run into the next slot.
    if (length > MacroBlockSize) {
        debugLog(QStringLiteral("WriteMacroBlock: %1 bytes do not fit a slot").arg(length));
        return FALSE;
    }
    return WriteEEPROM(address, length, block.data());
}

BOOL USBDriverFalcon::IsMacroSlotFree(int slot)
{
    if (slot < 0 || slot >= SingleMacroSlots)
        return FALSE;
    // Reads only the length word at the slot's single-macro address. The list form of the slot is
    // not looked at.
    std::array<BYTE, AnswerSize> buffer{CmdRead, BYTE(MacroLengthSize)};
    writeDword(buffer.data() + 2, macroSlotAddress(slot, false));
    if (!Transact(buffer.data(), MemoryRequestHead, MemoryAnswerHead + MacroLengthSize))
        return FALSE;
    // A failed transaction also returns FALSE, the same answer as a slot in use.
    return isMacroLengthUsed(readWord(buffer.data() + MemoryAnswerHead)) ? FALSE : TRUE;
}

BOOL USBDriverFalcon::ReadMacroBlock(TovikMacroBlock *block, int slot, bool list)
{
    if (!block)
        return FALSE;
    // The caller's block is always overwritten. It gets the data read, or a zeroed block when the
    // slot is out of range, a read fails, or the length marks the slot unused.
    TovikMacroBlock buffer{};
    BOOL result = FALSE;
    if (slot >= 0 && slot < SingleMacroSlots) {
        const DWORD address = macroAddress(slot, list);
        BYTE head[WordSize] = {};
        result = ReadEEPROM(address, WordSize, head);
        if (result) {
            const int length = readWord(head);
            debugLog(QString::asprintf("LEN %0x", length));
            // An unused slot still returns TRUE, since the head read succeeded, and the block
            // stays zeroed.
            if (isMacroLengthUsed(length))
                result = ReadEEPROM(address, length, buffer.data());
        }
    }
    *block = buffer;
    return result;
}

BOOL USBDriverFalcon::WritePicture(int picture, const BYTE *bytes)
{
    // picture is only checked for being negative. pictureAddress gives its place, and PictureSize
    // bytes are written from bytes.
    if (picture < 0)
        return FALSE;
    return WriteEEPROM(pictureAddress(picture), PictureSize, bytes);
}

BOOL USBDriverFalcon::ReadPicture(int picture, BYTE *bytes)
{
    if (!bytes || picture < 0)
        return FALSE;
    debugLog(QStringLiteral("read picture addr %1").arg(pictureAddress(picture), 0, 16));
    return ReadEEPROM(pictureAddress(picture), PictureSize, bytes);
}
