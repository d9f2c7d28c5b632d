#pragma once

#include <cstdint>

// USB ids shared by the device layer and the virtual devices.
namespace VendorIds {

// Vendor id of the supported mice, their receivers and the Tovik boot loader. Our own value:
// the device layer compares with it and the virtual devices carry it.
constexpr std::uint16_t SupportedMice = 0x3A5C;

// The Varen boot device answers under its own vendor id.
constexpr std::uint16_t VarenBootVendor = 0x0603;
constexpr std::uint16_t VarenBootProduct = 0x1022;

constexpr std::uint16_t TovikBootLoaderProduct = 0x3000;

} // namespace VendorIds
