#pragma once

#include "platform/hid/virtual/VirtualDevice.h"

#include <memory>

class VirtualTovikMouse;

// The Tovik-family boot loader (product 0x3000 of the supported vendor), as its ISP firmware
// behaves. Its product string names the model ("FALCON BOOTLOADER"). One vendor collection
// of 65-byte reports, report id 0: the host writes a 64-byte packet, the boot loader answers
// each one (except "run") with an input report carrying the 16-bit sum of the packet's 64
// bytes (bytes 1-2) and the packet number plus one (bytes 5-8). Numbers are little-endian.
//
//   A4 sync        the packet number twice; fixes it: the next packet must carry it plus two
//   A0 update      start address (0), total length, then the first 48 image bytes; erases APROM
//   00 continue    the next up to 56 image bytes
//   FF resend      takes back the last packet's image bytes (the host repeats them next)
//   AB run         starts APROM when the whole image arrived: the boot loader leaves the bus
//                  and its mouse comes back, reporting the version its image carries
//
// Packets before a sync, with another number, an unknown command or an image that does not
// fit are refused without an answer (`rejectedCount()`). Fault modes of its own: BadChecksum
// (a packet arrives damaged: one image byte is stored wrong and the answer's sum tells),
// StaleAnswer (the previous answer comes again before the right one), MissingAnswer (no answer).
class VirtualTovikBootLoader : public VirtualDevice
{
public:
    static constexpr int ReportLength = 65;
    static constexpr int ApromSize = 0x20000;
    static constexpr std::uint32_t CmdUpdateAprom = 0xA0;
    static constexpr std::uint32_t CmdSync = 0xA4;
    static constexpr std::uint32_t CmdContinue = 0x00;
    static constexpr std::uint32_t CmdResend = 0xFF;
    static constexpr std::uint32_t CmdRunAprom = 0xAB;
    static constexpr int FirstPacketData = 48;
    static constexpr int ContinuationData = 56;
    // Where our virtual firmware images keep their version (32-bit little-endian).
    static constexpr int VersionOffset = 8;
    static constexpr int AnswerMs = 2;

    explicit VirtualTovikBootLoader(const QString &productString);

    // Makes `loader` the boot loader of `mouse`: it shows up when the mouse restarts into it
    // and brings the mouse back after "run".
    static void pair(const std::shared_ptr<VirtualTovikBootLoader> &loader,
                     const std::shared_ptr<VirtualTovikMouse> &mouse);
    std::shared_ptr<VirtualTovikMouse> mouse() const;

    // APROM as programmed so far (erased bytes read 0xFF), `length` bytes from 0.
    QByteArray aprom(int length) const;
    // Length the last update announced, bytes received of it.
    int imageLength() const;
    int bytesReceived() const;
    int rejectedCount() const;
    int resendCount() const;
    int runCount() const;

    // The version a firmware image carries (0 when it is too short to hold one).
    static std::uint32_t imageVersion(const QByteArray &image);

protected:
    bool onSetFeature(int collection, const QByteArray &report) override;
    QByteArray onGetFeature(int collection, std::uint8_t reportId) override;
    bool onOutput(int collection, const QByteArray &report) override;
    bool handlesAnswerFaultItself(VirtualFault fault) const override;

private:
    // Carries out one packet; false when it is refused (no answer).
    bool execute(std::uint32_t command, const QByteArray &packet);
    bool storeImageBytes(const QByteArray &packet, int offset, int count);
    void runAprom();
    void answer(const QByteArray &packet, std::uint32_t packetNumber);

    std::weak_ptr<VirtualTovikMouse> m_mouse;
    QByteArray m_aprom;
    bool m_synced = false;
    std::uint32_t m_expectedPacket = 0;
    int m_imageLength = 0;
    int m_received = 0;
    int m_lastPacketBytes = 0;
    QByteArray m_lastAnswer;
    int m_rejected = 0;
    int m_resends = 0;
    int m_runs = 0;
};
