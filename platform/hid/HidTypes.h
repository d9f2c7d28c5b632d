#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

// Plain records describing HID interfaces, shaped after what the transports ask of a
// collection: its attributes, its capabilities and its feature value capabilities.

// An open interface. A plain value so that transports can keep "invalid" handles around.
using HidHandle = std::intptr_t;
constexpr HidHandle InvalidHidHandle = -1;

enum class HidAccess {
    QueryOnly, // attributes, strings and capabilities only; no reports
    Read,      // input and get-feature reports
    ReadWrite, // everything
};

// Why the last call on this thread failed (HidBackend::lastError()).
enum class HidError {
    None = 0,
    NotFound,        // no such path, or the device has gone
    AccessDenied,    // the open was refused, or the handle lacks the access
    InvalidHandle,   // not an open handle
    InvalidArgument, // a null buffer, or a length the collection does not have
    Timeout,         // no input report within the time-out, or no answer from the device
    Busy,            // the device refused the transfer for now
    IoError,         // any other transfer failure
    NotSupported,    // the backend cannot do this
    // Set by the transports when a report did come but cannot be the answer.
    ShortReport,     // fewer bytes than the report has
    WrongReportId,   // byte 0 is not the report id of the collection
};

const char *hidErrorName(HidError error);

struct HidAttributes
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0;
};

// Capabilities of one top-level collection. Report lengths include the report id byte,
// also for collections without report ids (then byte 0 is 0); 0 = no such report.
struct HidCaps
{
    std::uint16_t usage = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t inputReportByteLength = 0;
    std::uint16_t outputReportByteLength = 0;
    std::uint16_t featureReportByteLength = 0;
    std::uint16_t numberInputButtonCaps = 0;
    std::uint16_t numberInputValueCaps = 0;
    std::uint16_t numberOutputButtonCaps = 0;
    std::uint16_t numberOutputValueCaps = 0;
    std::uint16_t numberFeatureButtonCaps = 0;
    std::uint16_t numberFeatureValueCaps = 0;
};

// One value capability (a main item that carries values rather than on/off buttons).
struct HidValueCaps
{
    std::uint16_t usagePage = 0;
    std::uint8_t reportId = 0;
    bool isRange = false;
    std::uint16_t usage = 0;    // the usage, or the first of the range
    std::uint16_t usageMax = 0; // the last of the range (= usage when not a range)
    std::uint16_t bitSize = 0;
    std::uint16_t reportCount = 0;
    std::int32_t logicalMin = 0;
    std::int32_t logicalMax = 0;
    std::uint16_t linkUsagePage = 0; // usage page and usage of the collection holding it
    std::uint16_t linkUsage = 0;
};

// Everything known about one present interface (one top-level collection).
struct HidDeviceInfo
{
    QString path;
    HidAttributes attributes;
    QString product;
    HidCaps caps;
    QVector<HidValueCaps> featureValueCaps;
};
