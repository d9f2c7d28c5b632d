/*
 * Builds a simulated Varen boot device whose vendor and product come from VendorIds and whose
 * version carries the given model product id, with a single vendor collection that accepts every
 * set-feature and answers every get-feature with a blank report.
 */
#include "platform/hid/virtual/VirtualBootDevices.h"

#include "platform/hid/VendorIds.h"

namespace {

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
    addCollection(VirtualCollection::vendor(0xFF00, 0x00, 65, 65));
}

// Every report is accepted and dropped; no state changes.
bool VirtualVarenBootDevice::onSetFeature(int, const QByteArray &)
{
    return true;
}

QByteArray VirtualVarenBootDevice::onGetFeature(int collection, std::uint8_t reportId)
{
    return blankFeature(collection, reportId);
}
