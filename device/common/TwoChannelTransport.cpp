/*
 * Finds a mouse as a pair of vendor channels. FindHIDDevice closes old handles and offers each
 * interface the search finds to takeInterface. takeInterface probes it against vid, pid and the
 * family's usage page, then lets the family place it. The probe uses the stored ids, which stay 0
 * until SetPidVid sets them.
 */
#include "device/common/TwoChannelTransport.h"

#include "device/common/VendorInterfaceProbe.h"
#include "platform/hid/Hid.h"

#include <algorithm>
#include <vector>

TwoChannelTransport::TwoChannelTransport(std::uint16_t usagePage, const QString &familyName, QObject *parent)
    : TovikUSBDriver(parent), m_usagePage(usagePage), m_familyName(familyName)
{
}

TwoChannelTransport::~TwoChannelTransport()
{
    CloseHandles();
}

BOOL TwoChannelTransport::FindHIDDevice()
{
    // Closing first keeps channels from an earlier search from counting as open in takeInterface.
    CloseHandles();
    const bool found = searchVendorInterfaces(
        [this](const QString &path, std::uint32_t &reportId) { return takeInterface(path, reportId); });
    return found ? TRUE : FALSE;
}

// One interface of the search; true once both channels are open.
bool TwoChannelTransport::takeInterface(const QString &path, std::uint32_t &reportId)
{
    ProbedInterface probed;
    if (!probeVendorInterface(path, vid, pid, m_usagePage, m_familyName, reportId, probed))
        return false;
    // An interface the family rejects is released here, so its handles do not stay open.
    if (!placeInterface(probed, reportId)) {
        releaseProbedInterface(probed);
        return false;
    }
    // One interface may fill a single channel; the result stays false until a later one completes
    // the pair.
    if (commandChannel.isOpen() && bulkChannel.isOpen()) {
        hidVersion = probed.attributes.versionNumber;
        return true;
    }
    return false;
}

void TwoChannelTransport::fillChannel(HidChannel &channel, const ProbedInterface &probed, std::uint32_t reportId,
                                      std::uint16_t reportLength)
{
    channel.readHandle = probed.readHandle;
    channel.writeHandle = probed.writeHandle;
    channel.reportId = reportId;
    channel.reportLength = reportLength;
    channel.name = probed.name;
}

void TwoChannelTransport::UnInitDevice()
{
    CloseHandles();
}

void TwoChannelTransport::SetPidVid(USHORT newPid, USHORT newVid)
{
    pid = newPid;
    vid = newVid;
}

USHORT TwoChannelTransport::GetHidVersion() const
{
    return hidVersion;
}

void TwoChannelTransport::CloseHandles()
{
    HidBackend &hid = Hid::backend();
    std::vector<HidHandle> closed;
    for (HidHandle *handle : {&commandChannel.readHandle, &commandChannel.writeHandle, &bulkChannel.readHandle,
                              &bulkChannel.writeHandle}) {
        // Channels may share handles: if all four hold the same handle, it is closed once.
        if (*handle != InvalidHidHandle && std::find(closed.begin(), closed.end(), *handle) == closed.end()) {
            hid.close(*handle);
            closed.push_back(*handle);
        }
        *handle = InvalidHidHandle;
    }
}
