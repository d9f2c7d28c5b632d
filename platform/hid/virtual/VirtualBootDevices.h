#pragma once

#include "platform/hid/virtual/VirtualDevice.h"

// Boot devices that, for now, only need to be found: they enumerate with the ids and strings
// the presence check looks at, log what they are sent and answer zeros.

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

// The Tovik-family boot loader (product 0x3000 of the supported vendor). Its product string
// names the model, e.g. "FALCON BOOTLOADER".
class VirtualTovikBootLoader : public VirtualDevice
{
public:
    explicit VirtualTovikBootLoader(const QString &productString);

protected:
    bool onSetFeature(int collection, const QByteArray &report) override;
    QByteArray onGetFeature(int collection, std::uint8_t reportId) override;
};
