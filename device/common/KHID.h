#pragma once

#include "platform/hid/HidTypes.h"

#include <QString>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Stateless helpers over the HID interface: walk the present interfaces, open one, send a
// feature report, write a buffer as output reports, dump bytes to the debug log. Safe from
// any thread. Paths cross these calls as UTF-8 text.
namespace KHID {

struct KHidDetail
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0;
    QString path;
    QString product; // each UTF-16 code unit narrowed to one byte (product strings are ASCII)
    HidCaps caps;
    QVector<HidValueCaps> featureValueCaps;
};

// The callback clears `goOn` to end the walk.
using EnumerateCallback = std::function<void(KHidDetail detail, bool &goOn)>;

void enumerate(EnumerateCallback callback);
bool readHidDetail(const std::string &path, KHidDetail &detail);
// Opens read-write; the caller closes the handle (Hid::backend().close).
bool openHandle(const std::string &path, HidHandle &handle);
bool sendFeatureToHandle(HidHandle handle, const std::uint8_t *buffer, std::size_t length);
bool writeDataToHandle(HidHandle handle, const std::uint8_t *data, std::size_t total, std::size_t reportLength);
void printBuffer(const std::uint8_t *buffer, std::size_t size, int entriesPerLine);

} // namespace KHID
