#pragma once

#include "platform/WinTypes.h"
#include "platform/hid/HidTypes.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// One opened HID collection of a transport, with the report core every transport shares:
// build a report (report id in byte 0, zero padding), send or fetch it through the HID
// backend, check what came, and log a failure with the HID error by name. The backend traces
// every transfer itself (HidTrace); these log only what a transport must say about a failure.
struct HidChannel
{
    QString name; // the device's product string, kept for diagnostics
    HidHandle readHandle = InvalidHidHandle;
    HidHandle writeHandle = InvalidHidHandle;
    std::uint32_t reportId = 0; // only the low byte goes on the wire
    std::uint16_t reportLength = 0;

    bool isOpen() const { return readHandle != InvalidHidHandle && writeHandle != InvalidHidHandle; }
    std::uint8_t reportIdByte() const { return std::uint8_t(reportId & 0xFF); }

    // What to do with a payload longer than the report has room for.
    enum class Fit { Cut, Refuse };

    // A feature report of this collection's length: the report id, then the payload. Empty
    // when the collection has no feature report, the payload is missing, or it does not fit
    // and `fit` refuses it (logged).
    std::vector<BYTE> featureReport(const BYTE *payload, int length, Fit fit) const;
    // Sends a built feature report on the write handle.
    bool sendFeature(const std::vector<BYTE> &report) const;
    // Fetches this collection's whole feature report on the read handle into `report` (byte 0
    // preset to the report id); `received` tells how many bytes came.
    bool fetchFeature(std::vector<BYTE> &report, std::size_t &received) const;
    // Writes one output report of `reportLength` bytes: the report id, the payload, zeros.
    bool writeOutput(const BYTE *payload, int length, int reportLength) const;
    // Reads one input report of at most `reportLength` bytes on the read handle, waiting up to
    // `timeoutMs`; `received` tells how many bytes came.
    bool readInput(std::vector<BYTE> &report, std::size_t reportLength, int timeoutMs, std::size_t &received) const;

    enum class Transfer { GetFeature, Input };
    // Whether a report that came can be the answer: at least `needed` bytes and, with
    // `checkId`, this collection's report id in byte 0. A refusal is logged by name (short
    // read, wrong report id).
    bool checkAnswer(Transfer transfer, const std::vector<BYTE> &report, std::size_t received, std::size_t needed,
                     bool checkId) const;
};
