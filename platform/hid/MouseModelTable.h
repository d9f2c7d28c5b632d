#pragma once

#include "platform/hid/VendorIds.h"

#include <cstdint>

// The supported mouse models, one row a model: its type number, the word that names its
// folders, its firmware family and the USB product ids under which it shows up. The model
// types, the presence check, the manager factory, the developer view and the virtual devices
// all read this one table.
namespace MouseModelTable {

enum class Family : std::uint8_t { Corvo, Varen, Tovik };

// The Tovik models come in three lines, each with its own manager and record translator.
enum class TovikLine : std::uint8_t { None, Falcon, Ibis, Merlin };

struct Row
{
    int type;                  // the MouseType number
    const char *word;          // lower-case model word
    Family family;
    TovikLine line;
    std::uint16_t wiredPid;    // the mouse on its cable
    std::uint16_t receiverPid; // its wireless receiver; 0 for a wired-only model
    // Firmware-update mode: 0x3000 (Tovik boot loader, the model named in its product
    // string), 0x1022 (Varen boot device, the model's wired id as its version number), or 0
    // for the Corvo models, which an outside burner programs.
    std::uint16_t bootPid;
};

constexpr std::uint16_t TovikBootPid = VendorIds::TovikBootLoaderProduct;
constexpr std::uint16_t VarenBootPid = VendorIds::VarenBootProduct;

inline constexpr Row Rows[] = {
    {2, "plover", Family::Corvo, TovikLine::None, 0x4117, 0, 0},
    {3, "wren", Family::Corvo, TovikLine::None, 0x4219, 0, 0},
    {4, "robin", Family::Corvo, TovikLine::None, 0x421A, 0, 0},
    {5, "lark", Family::Corvo, TovikLine::None, 0x421B, 0, 0},
    {6, "finch", Family::Corvo, TovikLine::None, 0x421C, 0, 0},
    {7, "crane", Family::Varen, TovikLine::None, 0x4123, 0, VarenBootPid},
    {8, "osprey", Family::Varen, TovikLine::None, 0x4122, 0, VarenBootPid},
    {9, "falcon", Family::Tovik, TovikLine::Falcon, 0x4130, 0x1804, TovikBootPid},
    {10, "ibis", Family::Tovik, TovikLine::Ibis, 0x4132, 0x4133, TovikBootPid},
    {11, "heron", Family::Varen, TovikLine::None, 0x4126, 0, VarenBootPid},
    {12, "stork", Family::Varen, TovikLine::None, 0x4124, 0, VarenBootPid},
    {13, "egret", Family::Varen, TovikLine::None, 0x4118, 0, VarenBootPid},
    {14, "petrel", Family::Tovik, TovikLine::Ibis, 0x4139, 0x180C, TovikBootPid},
    {15, "gannet", Family::Tovik, TovikLine::Ibis, 0x413A, 0x180D, TovikBootPid},
    {16, "merlin", Family::Tovik, TovikLine::Merlin, 0x4137, 0x180A, TovikBootPid},
    {17, "kestrel", Family::Tovik, TovikLine::Falcon, 0x4138, 0x180B, TovikBootPid},
};

// The row of a type; nullptr for 0, 1 and every number that names no model.
constexpr const Row *byType(int type)
{
    for (const Row &row : Rows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

// The row whose mouse or receiver carries this product id; nullptr for any other id.
constexpr const Row *byProductId(std::uint16_t pid)
{
    for (const Row &row : Rows) {
        if (pid != 0 && (row.wiredPid == pid || row.receiverPid == pid))
            return &row;
    }
    return nullptr;
}

constexpr bool isReceiverPid(std::uint16_t pid)
{
    const Row *row = byProductId(pid);
    return row && row->receiverPid == pid;
}

constexpr bool isFamily(int type, Family family)
{
    const Row *row = byType(type);
    return row && row->family == family;
}

} // namespace MouseModelTable
