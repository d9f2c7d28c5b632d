#pragma once

#include "platform/hid/virtual/VirtualTovikDevice.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"

#include <memory>

// The wireless receiver of a Tovik-family mouse. Frames marked 0xA5 go over the air to the
// paired mouse and its answer comes back as the receiver's; raw frames (no marker) are the
// receiver's own commands: A0 81 enter pairing, A1 8F + 4 address bytes, A1 81 forget the
// mouse, A7 work mode. See README.md.
class VirtualTovikReceiver : public VirtualTovikDevice
{
public:
    static constexpr std::uint8_t EnterPairing = 0xA0;
    static constexpr std::uint8_t SetPairing = 0xA1;
    static constexpr std::uint8_t ReadWorkMode = 0xA7;
    static constexpr std::uint8_t PairingStart = 0x81;   // after A0
    static constexpr std::uint8_t PairingAddress = 0x8F; // after A1
    static constexpr std::uint8_t PairingForget = 0x81;  // after A1
    // Work modes answered to A7.
    static constexpr std::uint8_t WorkModeNormal = 0;
    static constexpr std::uint8_t WorkModePairing = 1;
    // Virtual time of one trip over the air, each way together, and of the receiver's own commands.
    static constexpr int RadioMs = 4;
    static constexpr int CommandMs = 5;

    // The receiver of `mouseType` (its product id), paired with `mouse` (none: not paired).
    explicit VirtualTovikReceiver(int mouseType, std::shared_ptr<VirtualTovikMouse> mouse = nullptr);

    int mouseType() const { return m_mouseType; }
    std::shared_ptr<VirtualTovikMouse> pairedMouse() const;
    void pairWith(std::shared_ptr<VirtualTovikMouse> mouse);
    std::uint8_t workMode() const;
    QByteArray pairingAddress() const; // the 4 bytes of the last A1 8F
    // Someone presses the pairing buttons of `mouse`: while the receiver is pairing, the
    // `afterPolls`-th work-mode read from now on finds it paired with that mouse.
    void offerForPairing(std::shared_ptr<VirtualTovikMouse> mouse, int afterPolls = 1);

protected:
    void onFrame(const QByteArray &frame) override;

private:
    void relay(const QByteArray &request);
    void receiverCommand(const QByteArray &command);

    int m_mouseType;
    std::shared_ptr<VirtualTovikMouse> m_mouse;
    std::shared_ptr<VirtualTovikMouse> m_offered;
    int m_pollsUntilPaired = 0;
    std::uint8_t m_workMode = WorkModeNormal;
    QByteArray m_address;
};
