#include "platform/hid/virtual/VirtualBootDevices.h"

#include "platform/hid/VendorIds.h"

namespace {

VirtualCollection bootCollection(std::uint16_t usagePage, std::uint8_t reportId, std::uint16_t length)
{
    VirtualCollection c;
    c.caps.usagePage = usagePage;
    c.caps.usage = 0x01;
    c.caps.featureReportByteLength = length;
    c.caps.inputReportByteLength = length;
    c.caps.outputReportByteLength = length;
    c.caps.numberFeatureValueCaps = 1;
    c.caps.numberInputValueCaps = 1;
    c.caps.numberOutputValueCaps = 1;
    HidValueCaps v;
    v.usagePage = usagePage;
    v.reportId = reportId;
    v.usage = v.usageMax = 0x01;
    v.bitSize = 8;
    v.reportCount = length - 1;
    v.logicalMax = 255;
    v.linkUsagePage = usagePage;
    v.linkUsage = 0x01;
    c.featureValueCaps.append(v);
    return c;
}

HidAttributes bootAttributes(std::uint16_t vendor, std::uint16_t product, std::uint16_t version)
{
    HidAttributes a;
    a.vendorId = vendor;
    a.productId = product;
    a.versionNumber = version;
    return a;
}

} // namespace

VirtualVarenBootDevice::VirtualVarenBootDevice(std::uint16_t modelProductId)
    : VirtualDevice(QStringLiteral("varen-boot"),
                    bootAttributes(VendorIds::VarenBootVendor, VendorIds::VarenBootProduct, modelProductId),
                    QStringLiteral("Varen Boot Device"))
{
    addCollection(bootCollection(0xFF00, 0x00, 65));
}

bool VirtualVarenBootDevice::onSetFeature(int, const QByteArray &)
{
    return true;
}

QByteArray VirtualVarenBootDevice::onGetFeature(int collection, std::uint8_t reportId)
{
    return blankFeature(collection, reportId);
}

VirtualTovikBootLoader::VirtualTovikBootLoader(const QString &productString)
    : VirtualDevice(QStringLiteral("bootloader"),
                    bootAttributes(VendorIds::SupportedMice, VendorIds::TovikBootLoaderProduct, 0x0100), productString)
{
    addCollection(bootCollection(0xFF00, 0xBA, 33));
}

bool VirtualTovikBootLoader::onSetFeature(int, const QByteArray &)
{
    return true;
}

QByteArray VirtualTovikBootLoader::onGetFeature(int collection, std::uint8_t reportId)
{
    return blankFeature(collection, reportId);
}
