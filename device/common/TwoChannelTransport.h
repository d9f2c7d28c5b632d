#pragma once

#include "device/common/HidChannel.h"
#include "device/common/TovikUSBDriver.h"

#include <QString>

#include <cstdint>

struct ProbedInterface;

// The skeleton of the transports that reach a mouse through two vendor collections, a
// command channel and a bulk channel (which may be one and the same collection): the ids to
// look for, the device search, the firmware version of the opened device and the closing of
// the handles. Each family says which channel an interface fills (placeInterface) and builds
// its commands on the channels' report core (HidChannel).
class TwoChannelTransport : public TovikUSBDriver
{
    Q_OBJECT

public:
    ~TwoChannelTransport() override;

    // Closes any open handles, then searches the present interfaces of vid/pid until both
    // channels are open; an interface the family does not place is closed again.
    BOOL FindHIDDevice() override;
    void UnInitDevice() override;
    void SetPidVid(USHORT pid, USHORT vid) override;

    // The VersionNumber of the opened device; 0 until one is opened.
    virtual USHORT GetHidVersion() const;
    // Closes every distinct open handle of both channels once (they may share handles) and
    // marks all four invalid.
    virtual void CloseHandles();

    // For the developer view and tests.
    const HidChannel &commandChannelInfo() const { return commandChannel; }
    const HidChannel &bulkChannelInfo() const { return bulkChannel; }

protected:
    // `usagePage` is the family's vendor page; `familyName` names the transport in the log.
    TwoChannelTransport(std::uint16_t usagePage, const QString &familyName, QObject *parent);

    // Puts an opened interface into the channel(s) its feature report length says; false
    // when the family has no use for it.
    virtual bool placeInterface(const ProbedInterface &probed, std::uint32_t reportId) = 0;
    // Gives a channel the handles and name of an opened interface.
    static void fillChannel(HidChannel &channel, const ProbedInterface &probed, std::uint32_t reportId,
                            std::uint16_t reportLength);

    HidChannel commandChannel;
    HidChannel bulkChannel;
    USHORT vid = 0;
    USHORT pid = 0;
    USHORT hidVersion = 0;

private:
    bool takeInterface(const QString &path, std::uint32_t &reportId);

    std::uint16_t m_usagePage;
    QString m_familyName;
};
