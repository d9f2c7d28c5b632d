#pragma once

// The integer types and colour helpers the device protocols and records are written in.
// Same widths as on the platform the mice's tools were first written for.

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = int;
using COLORREF = std::uint32_t; // R | G << 8 | B << 16

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr COLORREF makeColorRef(BYTE r, BYTE g, BYTE b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE colorRefRed(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE colorRefGreen(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE colorRefBlue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }
