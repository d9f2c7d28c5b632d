#pragma once

#include "platform/hid/HidTypes.h"

#include <QString>

#include <cstdint>

// One opened HID collection of a transport.
struct HidChannel
{
    QString name; // the device's product string, kept for diagnostics
    HidHandle readHandle = InvalidHidHandle;
    HidHandle writeHandle = InvalidHidHandle;
    std::uint32_t reportId = 0; // only the low byte goes on the wire
    std::uint16_t reportLength = 0;

    bool isOpen() const { return readHandle != InvalidHidHandle && writeHandle != InvalidHidHandle; }
    std::uint8_t reportIdByte() const { return std::uint8_t(reportId & 0xFF); }
};
