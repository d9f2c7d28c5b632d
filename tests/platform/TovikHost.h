#pragma once

// Drives a virtual Tovik-family device the way its host does: a 32-byte output frame, then the
// 33-byte input report asked for directly (report id, status, data).

#include "common/VirtualBench.h"
#include "platform/FakeClock.h"
#include "platform/hid/virtual/VirtualTovikReceiver.h"

struct TovikHost
{
    ScopedFakeClock clock{0};
    VirtualHidBackend backend;
    VirtualHost host{backend};

    HidHandle open(const std::shared_ptr<VirtualDevice> &device)
    {
        return host.open(device, VirtualTovikDevice::VendorCollection);
    }
    // Frame bytes after the report id, e.g. "ff a2 00".
    bool send(HidHandle handle, const char *frameHex)
    {
        return host.writeOutput(handle, VirtualTovikDevice::ReportId, hexBytes(frameHex), VirtualTovikDevice::FrameLength);
    }
    // Status and data now, as hex ("01 01 00 ..."), the first `length` bytes.
    QByteArray answer(HidHandle handle, int length = 8)
    {
        const QByteArray report = host.getInputReport(handle, VirtualTovikDevice::ReportId, VirtualTovikDevice::AnswerLength);
        return report.mid(1, length).toHex(' ');
    }
    // Sends, waits `waitMs` of virtual time and fetches the answer.
    QByteArray exchange(HidHandle handle, const char *frameHex, int length = 8, int waitMs = 20)
    {
        if (!send(handle, frameHex))
            return "send failed";
        clock->advance(waitMs);
        return answer(handle, length);
    }
};
