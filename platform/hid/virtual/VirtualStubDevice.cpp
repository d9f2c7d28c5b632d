/*
 * Gives the stub device its collections and trivial report handlers: every set-feature is
 * accepted, and every get-feature is answered by blankFeature for that collection and report id.
 */
#include "platform/hid/virtual/VirtualStubDevice.h"

VirtualStubDevice::VirtualStubDevice(const QString &name, const HidAttributes &attributes, const QString &product,
                                     const QVector<VirtualCollection> &collections)
    : VirtualDevice(name, attributes, product)
{
    // Collections given by the caller replace the default entirely; only an empty list falls back
    // to the single vendor collection below.
    if (!collections.isEmpty()) {
        for (const VirtualCollection &c : collections)
            addCollection(c);
        return;
    }
    addCollection(VirtualCollection::vendor(0xFF00, 1, 33, 33));
}

bool VirtualStubDevice::onSetFeature(int, const QByteArray &)
{
    return true;
}

QByteArray VirtualStubDevice::onGetFeature(int collection, std::uint8_t reportId)
{
    return blankFeature(collection, reportId);
}
