#pragma once

#include "platform/hid/HidTypes.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

// Reads a HID report descriptor into one entry per top-level collection, with the usages,
// report lengths and feature value capabilities a Windows-style HID stack would report.
struct ParsedCollection
{
    HidCaps caps;
    QVector<HidValueCaps> featureValueCaps;
    QVector<std::uint8_t> inputReportIds; // ids this collection uses, ascending
    QVector<std::uint8_t> outputReportIds;
    QVector<std::uint8_t> featureReportIds;
};

struct ParsedDescriptor
{
    bool ok = false;
    QString error;              // why parsing stopped, when !ok
    bool usesReportIds = false; // any Report ID item at all
    QVector<ParsedCollection> collections;
};

ParsedDescriptor parseReportDescriptor(const QByteArray &descriptor);
