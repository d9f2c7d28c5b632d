#pragma once

#include "profile/LegacyRecords.h"

#include <QByteArray>

#include <array>

// A configuration text file of the family's earlier program version: the 234-byte settings
// area, then a stream of byte pairs holding up to sixteen macros. FF FF pairs are filler; the
// first pair of a macro is its header (repeat count, high byte first), the pairs after it its
// items, and 00 00 ends it.
struct VarenOldTextFile
{
    static constexpr int MacroSlots = 16;

    GunShootStruct record;
    // A pair (a, b) becomes the word a | b << 8, so that the stored form lists a before b, in
    // the order the mouse reads them; a macro with items keeps its 00 00 end.
    std::array<LegacyMacroStruct, MacroSlots> macros;

    // False, and `out` untouched, when the data is shorter than the settings area.
    static bool parse(const QByteArray &data, VarenOldTextFile &out);
};
