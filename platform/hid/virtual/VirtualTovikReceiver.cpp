/*
 * Simulates the wireless receiver. Frames marked 0xA5 go to relay, which forwards them to the
 * paired mouse's answerOverRadio and adds RadioMs to the mouse's own delay; A0, A1 and A7 frames
 * go to receiverCommand. Pairing works in steps: A0 81 enters pairing, offerForPairing stages a
 * mouse with a poll count, and each A7 read while pairing counts down until the staged mouse
 * becomes m_mouse and the mode returns to normal. A1 81 drops the paired mouse.
 */
#include "platform/hid/virtual/VirtualTovikReceiver.h"

#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

QString wordOf(int mouseType)
{
    const MouseModelTable::Row *row = MouseModelTable::byType(mouseType);
    // Types missing from the table or outside the family take the word falcon.
    return QString::fromLatin1(row && row->family == MouseModelTable::Family::Tovik ? row->word : "falcon");
}

std::uint16_t receiverPidOf(int mouseType)
{
    const MouseModelTable::Row *row = MouseModelTable::byType(mouseType);
    // The same fallback as wordOf: type 9's receiver product id.
    return row && row->family == MouseModelTable::Family::Tovik ? row->receiverPid : MouseModelTable::byType(9)->receiverPid;
}

} // namespace

// m_mouseType keeps the argument exactly as given. The pairing address starts as four zero bytes
// until an A1 8F arrives.
VirtualTovikReceiver::VirtualTovikReceiver(int mouseType, std::shared_ptr<VirtualTovikMouse> mouse)
    : VirtualTovikDevice(wordOf(mouseType) + QStringLiteral("-receiver"),
                         HidAttributes{VendorIds::SupportedMice, receiverPidOf(mouseType), 0x0100},
                         wordOf(mouseType).toUpper() + QStringLiteral(" RECEIVER"))
    , m_mouseType(mouseType)
    , m_mouse(std::move(mouse))
    , m_address(4, '\0')
{
}

std::shared_ptr<VirtualTovikMouse> VirtualTovikReceiver::pairedMouse() const
{
    Lock lock(m_mutex);
    return m_mouse;
}

void VirtualTovikReceiver::pairWith(std::shared_ptr<VirtualTovikMouse> mouse)
{
    Lock lock(m_mutex);
    m_mouse = std::move(mouse);
}

std::uint8_t VirtualTovikReceiver::workMode() const
{
    Lock lock(m_mutex);
    return m_workMode;
}

QByteArray VirtualTovikReceiver::pairingAddress() const
{
    Lock lock(m_mutex);
    return m_address;
}

void VirtualTovikReceiver::offerForPairing(std::shared_ptr<VirtualTovikMouse> mouse, int afterPolls)
{
    Lock lock(m_mutex);
    m_offered = std::move(mouse);
    // Counts below 1 become 1, so the next A7 read while pairing completes it.
    m_pollsUntilPaired = afterPolls > 1 ? afterPolls : 1;
}

void VirtualTovikReceiver::onFrame(const QByteArray &frame)
{
    const std::uint8_t first = std::uint8_t(frame[1]);
    // relay receives the request without the report byte and the marker; receiverCommand keeps the
    // code at index 0.
    if (first == RelayedMarker)
        relay(frame.mid(2));
    else if (first == EnterPairing || first == SetPairing || first == ReadWorkMode)
        receiverCommand(frame.mid(1));
    else
        failCommand(); // a cable frame, or nothing the receiver knows
}

void VirtualTovikReceiver::relay(const QByteArray &request)
{
    // Without a mouse in reach nothing answers over the air: the receiver reports the failure.
    if (!m_mouse) {
        failCommand();
        return;
    }
    int delayMs = 0;
    const QByteArray answer = m_mouse->answerOverRadio(request, delayMs);
    // The mouse returns an empty answer only while in its boot loader; that is reported as a
    // failure, never as an empty answer.
    if (answer.isEmpty()) {
        failCommand();
        return;
    }
    // A mouse write taking the default 12 ms answers after 4 + 12 = 16 ms.
    setAnswer(answer, RadioMs + delayMs);
}

void VirtualTovikReceiver::receiverCommand(const QByteArray &command)
{
    const std::uint8_t code = std::uint8_t(command[0]);
    const std::uint8_t argument = std::uint8_t(command[1]);
    const QByteArray ack = statusOnly(StatusDone);
    if (code == EnterPairing && argument == PairingStart) {
        m_workMode = WorkModePairing;
        setAnswer(ack, CommandMs);
    } else if (code == SetPairing && argument == PairingAddress) {
        m_address = command.mid(2, 4);
        setAnswer(ack, CommandMs);
    } else if (code == SetPairing && argument == PairingForget) {
        // Also ends any pairing in progress, but a mouse staged by offerForPairing stays staged.
        m_mouse.reset();
        m_workMode = WorkModeNormal;
        setAnswer(ack, CommandMs);
    } else if (code == ReadWorkMode) {
        // Counts down only while pairing with a staged mouse. With afterPolls 3, the third such
        // read pairs, and that same read already answers WorkModeNormal.
        if (m_workMode == WorkModePairing && m_offered && --m_pollsUntilPaired <= 0) {
            m_mouse = m_offered;
            m_offered.reset();
            m_workMode = WorkModeNormal;
        }
        setAnswer(ack + char(m_workMode), CommandMs);
    } else {
        failCommand();
    }
}
