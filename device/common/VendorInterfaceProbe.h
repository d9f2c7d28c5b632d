#pragma once

#include "platform/hid/HidTypes.h"

#include <QString>

#include <cstdint>
#include <functional>

// What the search of a transport learned about one interface it opened for I/O.
struct ProbedInterface
{
    QString name; // product string
    HidAttributes attributes;
    HidCaps caps;
    HidHandle readHandle = InvalidHidHandle;
    HidHandle writeHandle = InvalidHidHandle;
};

// One step of a transport's device search, shared by the families whose commands travel as
// vendor feature reports: query the interface at `path`, keep it only when it belongs to
// vid/pid, carries feature values and is a vendor collection (usage 1 or `usagePage`), then
// open it twice (read, read-write). `reportId` runs across the whole search: a collection of
// usage 1 on `usagePage` sets it from the last of its feature values, others keep it.
// `family` names the transport in the log. True with both handles open in `out`.
bool probeVendorInterface(const QString &path, std::uint16_t vid, std::uint16_t pid, std::uint16_t usagePage,
                          const QString &family, std::uint32_t &reportId, ProbedInterface &out);

// The device search of such a transport: offers every HID path in turn to `probe`, with one
// report id running across the whole search, until `probe` says the transport is complete.
bool searchVendorInterfaces(const std::function<bool(const QString &path, std::uint32_t &reportId)> &probe);

// Closes both handles of a probed interface that no channel took.
void releaseProbedInterface(const ProbedInterface &probed);
