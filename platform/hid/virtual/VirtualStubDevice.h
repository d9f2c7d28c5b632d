#pragma once

#include "platform/hid/virtual/VirtualDevice.h"

// A device that only has to be present: any ids, product string and collections, accepting
// every report and answering zeros. For the mice and receivers whose protocol is not modelled
// yet, and for presence tests.
class VirtualStubDevice : public VirtualDevice
{
public:
    // With no collection given it presents one vendor collection (usage page 0xFF00, usage 1,
    // report id 1, 33-byte feature, input and output reports).
    VirtualStubDevice(const QString &name, const HidAttributes &attributes, const QString &product,
                      const QVector<VirtualCollection> &collections = {});

protected:
    bool onSetFeature(int collection, const QByteArray &report) override;
    QByteArray onGetFeature(int collection, std::uint8_t reportId) override;
};
