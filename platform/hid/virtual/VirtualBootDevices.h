#pragma once

#include "platform/hid/virtual/VirtualDevice.h"

// The Varen boot device only needs to be found for now: it enumerates with the ids and strings
// the presence check looks at, logs what it is sent and answers zeros.

// The Varen boot device (vendor 0x0603, product 0x1022). Its version number carries the
// product id of the model being updated.
class VirtualVarenBootDevice : public VirtualDevice
{
public:
    explicit VirtualVarenBootDevice(std::uint16_t modelProductId = 0x4122);

protected:
    bool onSetFeature(int collection, const QByteArray &report) override;
    QByteArray onGetFeature(int collection, std::uint8_t reportId) override;
};

// The Tovik-family boot loader speaks its ISP protocol: VirtualTovikBootLoader.h.
#include "platform/hid/virtual/VirtualTovikBootLoader.h"
