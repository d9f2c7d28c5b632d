#pragma once

#include "platform/hid/virtual/VirtualDevice.h"

// What the Tovik-family mouse and its receiver share on the wire: a plain pointer collection
// (collection 0) and one vendor collection (usage page 0xFF00, usage 0x0E, report id 0xBA)
// that takes 32-byte output frames and answers with a 33-byte input report asked for
// directly: the report id, a status byte, then up to 31 data bytes. An answer becomes
// readable some milliseconds after its command; asked earlier, the device says busy.
class VirtualTovikDevice : public VirtualDevice
{
public:
    static constexpr std::uint8_t ReportId = 0xBA;
    static constexpr int FrameLength = 32;  // output report, report id included
    static constexpr int AnswerLength = 33; // input report, report id included
    static constexpr std::uint16_t VendorUsagePage = 0xFF00;
    static constexpr std::uint16_t VendorUsage = 0x0E;
    static constexpr int PointerCollection = 0;
    static constexpr int VendorCollection = 1;
    // Byte 1 of a frame: a command for the mouse on its cable, or for the mouse behind a receiver.
    static constexpr std::uint8_t WiredMarker = 0xFF;
    static constexpr std::uint8_t RelayedMarker = 0xA5;
    // First byte of an answer.
    static constexpr std::uint8_t StatusFailed = 0;
    static constexpr std::uint8_t StatusDone = 1;
    static constexpr std::uint8_t StatusBusy = 2;

    // Frames refused outright (wrong report id, wrong collection) and commands answered as failed.
    int rejectedCount() const;

protected:
    VirtualTovikDevice(const QString &name, const HidAttributes &attributes, const QString &product);

    // A whole frame of the vendor collection (32 bytes, report id first).
    virtual void onFrame(const QByteArray &frame) = 0;
    // Called once when the host has fetched a finished answer.
    virtual void onAnswerFetched() {}

    // The answer to the last frame: status, then data (zero-padded to 32 bytes), readable
    // `delayMs` from now.
    void setAnswer(const QByteArray &statusAndData, int delayMs);
    void failCommand(); // status 0 at once, counted as rejected
    static QByteArray statusOnly(std::uint8_t status);

    bool onSetFeature(int collection, const QByteArray &report) override;
    QByteArray onGetFeature(int collection, std::uint8_t reportId) override;
    bool onOutput(int collection, const QByteArray &report) override;
    QByteArray onGetInputReport(int collection, std::uint8_t reportId) override;
    bool handlesBusyItself() const override { return true; }

    int m_rejected = 0;

private:
    QByteArray m_answer; // status and data, 32 bytes
    qint64 m_readyAtMs = 0;
    bool m_fetched = true;
};
