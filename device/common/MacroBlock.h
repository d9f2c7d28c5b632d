#pragma once

#include <QList>
#include <QMetaType>

#include <array>
#include <cstdint>

// A Varen-family macro block in memory: the two header bytes and its 2-byte items, without
// the 00 00 end item.
struct MacroBlock
{
    std::uint8_t header[2] = {0, 0};
    QList<std::array<std::uint8_t, 2>> items;
};

Q_DECLARE_METATYPE(MacroBlock)
