/*
 * Parses an old text configuration by copying the settings area and then walking the byte pairs
 * after it into up to sixteen macros.
 */
#include "device/varen/VarenOldTextFile.h"

#include <cstring>

bool VarenOldTextFile::parse(const QByteArray &data, VarenOldTextFile &out)
{
    if (data.size() < GunShootStruct::Size)
        return false;
    VarenOldTextFile file;
    std::memcpy(file.record.bytes, data.constData(), GunShootStruct::Size);
    int slot = 0;
    bool atHeader = true;
    // Only whole pairs are read, so a trailing odd byte is ignored; reading stops after the
    // sixteenth macro ends.
    for (int i = GunShootStruct::Size; i + 1 < data.size() && slot < MacroSlots; i += 2) {
        const std::uint8_t first = std::uint8_t(data[i]);
        const std::uint8_t second = std::uint8_t(data[i + 1]);
        if (first == 0xFF && second == 0xFF)
            continue;
        LegacyMacroStruct &macro = file.macros[std::size_t(slot)];
        // A 00 00 pair in header position is taken as the repeat count, not as an end. For
        // example, pairs 00 03, 10 20, 00 00 give a repeat of 3 and the words 0x2010, 0.
        if (atHeader) {
            macro.repeatHigh = first;
            macro.repeatLow = second;
            atHeader = false;
        } else if (first == 0 && second == 0) {
            if (!macro.words.isEmpty())
                macro.words.append(0);
            ++slot;
            atHeader = true;
        } else {
            macro.words.append(std::uint16_t(first | (second << 8)));
        }
    }
    out = file;
    return true;
}
