/*
 * Builds a zeroed profile record and writes the eleven prepared key codes little-endian, starting
 * at record offset 16.
 */
#include "device/tovik/TovikMemoryLayout.h"

TovikProfileRecord prepareTovikProfileRecord()
{
    TovikProfileRecord record{};
    for (int position = 0; position < TovikMemory::KeyCount; ++position)
        writeDword(record.data() + TovikMemory::RecordKeyTable + position * TovikMemory::KeyCodeSize,
                   TovikMemory::PreparedKeyCodes[position]);
    return record;
}
