#include "platform/hid/virtual/VirtualStubDevice.h"

VirtualStubDevice::VirtualStubDevice(const QString &name, const HidAttributes &attributes, const QString &product,
                                     const QVector<VirtualCollection> &collections)
    : VirtualDevice(name, attributes, product)
{
    if (!collections.isEmpty()) {
        for (const VirtualCollection &c : collections)
            addCollection(c);
        return;
    }
    VirtualCollection c;
    c.caps.usagePage = 0xFF00;
    c.caps.usage = 0x01;
    c.caps.inputReportByteLength = c.caps.outputReportByteLength = c.caps.featureReportByteLength = 33;
    c.caps.numberInputValueCaps = c.caps.numberOutputValueCaps = c.caps.numberFeatureValueCaps = 1;
    HidValueCaps v;
    v.usagePage = 0xFF00;
    v.reportId = 1;
    v.usage = v.usageMax = 0x01;
    v.bitSize = 8;
    v.reportCount = 32;
    v.logicalMax = 255;
    v.linkUsagePage = 0xFF00;
    v.linkUsage = 0x01;
    c.featureValueCaps.append(v);
    addCollection(c);
}

bool VirtualStubDevice::onSetFeature(int, const QByteArray &)
{
    return true;
}

QByteArray VirtualStubDevice::onGetFeature(int collection, std::uint8_t reportId)
{
    return blankFeature(collection, reportId);
}
