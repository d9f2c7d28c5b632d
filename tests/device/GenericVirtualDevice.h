/*
 * Builds a VirtualDevice with the given ids, version and product string, and adds one collection
 * whose only feature value is report 5. Feature writes are accepted and dropped, and feature reads
 * answer with blankFeature for the collection and id asked.
 */
#pragma once

#include "platform/hid/virtual/VirtualDevice.h"

// Any device with the given ids and one vendor collection: receivers and mice of families
// the tests only need to be present.
class GenericVirtualDevice : public VirtualDevice
{
public:
    GenericVirtualDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t version = 0x0100,
                         const QString &product = QStringLiteral("Generic"))
        : VirtualDevice(QStringLiteral("generic"), HidAttributes{vendorId, productId, version}, product)
    {
        VirtualCollection collection;
        collection.caps.usagePage = 0xFF00;
        collection.caps.usage = 0x01;
        collection.caps.featureReportByteLength = 6;
        collection.caps.inputReportByteLength = 33;
        collection.caps.outputReportByteLength = 33;
        // The feature length of 6 is the report id byte plus the reportCount of 5 for report 5,
        // set below.
        collection.caps.numberFeatureValueCaps = 1;
        HidValueCaps value;
        value.usagePage = 0xFF00;
        value.reportId = 5;
        value.usage = value.usageMax = 1;
        value.reportCount = 5;
        collection.featureValueCaps.append(value);
        addCollection(collection);
    }

protected:
    // Nothing is stored, so a read after a write still gets the blank answer and not what was
    // written.
    bool onSetFeature(int, const QByteArray &) override { return true; }
    QByteArray onGetFeature(int collection, std::uint8_t id) override { return blankFeature(collection, id); }
};
