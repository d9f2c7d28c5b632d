#pragma once

#include "device/tovik/HidParse.h"
#include "platform/WinTypes.h"
#include "platform/hid/HidTypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QThread;

// Writes a firmware image into a Tovik-family mouse through its HID boot loader: switches the
// mouse into the boot loader when it is not there yet, sends the image with the ISP packets
// (64 bytes after report id 0, numbers little-endian), then starts the new firmware. One
// updater serves one update; `slotUpdate` blocks the thread that owns the updater for the whole
// update and ends with `sigUpdateResult`. Waits go through the clock.
class FwUpdate : public QObject
{
    Q_OBJECT

public:
    static constexpr int ApromSize = 0x20000; // 128 KiB: the largest image the mouse takes
    static constexpr int ReportLength = 65;
    static constexpr int PacketLength = 64;
    static constexpr int FirstPacketData = 48;
    static constexpr int ContinuationData = 56;
    static constexpr DWORD CmdUpdateAprom = 0xA0;
    static constexpr DWORD CmdSync = 0xA4;
    static constexpr DWORD CmdContinue = 0x00;
    static constexpr DWORD CmdResend = 0xFF;
    static constexpr DWORD CmdRunAprom = 0xAB;
    static constexpr int WriteTimeoutMs = 5000;
    static constexpr int ReplyTimeoutMs = 20000;
    // A packet whose answer keeps coming back damaged is given up after this many resends: a
    // boot loader that never gets it right must not hold the device thread for ever.
    static constexpr int MaxResendsPerPacket = 5;
    // Entering the boot loader: the mouse restarts, then the boot loader is looked for.
    static constexpr int RestartWaitMs = 3000;
    static constexpr int BootOpenAttempts = 5;
    static constexpr int BootOpenWaitMs = 2000;
    static constexpr int RunWaitMs = 2000;
    static constexpr int FinalStepWaitMs = 100;
    // The mouse's vendor collection and the 32-byte frame that sends it to its boot loader.
    static constexpr USHORT MouseUsagePage = 0xFF00;
    static constexpr USHORT MouseUsage = 14;
    static constexpr int MouseFrameLength = 32;

    // Reply errors of the last read.
    enum ReplyError { ReplyGood = 0, ReplyWrongSize = -1, ReplyChecksumError = -2, ReplyTimeout = -3 };

    explicit FwUpdate(QObject *parent = nullptr);
    ~FwUpdate() override;

    void setDeviceIds(const QString &deviceId, const QString &bootId);
    // A thread the updater lives in and ends with it (the device controller gives none).
    void setWorkerThread(QThread *thread);

    // Reads a firmware file for flashing: it must be readable, not empty, at most ApromSize
    // bytes, and not a ".hex" text image (in any letter case). On refusal `why` says why.
    static bool readFirmwareFile(const QString &path, QByteArray &image, QString *why = nullptr);

signals:
    void sigPercent(uint percent);
    void sigUpdateResult(bool ok);

public slots:
    void slotUpdate(const QString &path);

private:
    bool enterUpdateMode();
    bool transfer();
    // Builds and writes one packet: command, the next packet number, then `payload`.
    bool sendPacket(DWORD command, const QByteArray &payload);
    bool writePacket(const QByteArray &report);
    // Reads the answer to the packet just sent; ReplyGood or one of the errors.
    int readReply();
    // Sends one packet and reads its answer; the reply error, or ReplyTimeout when the write failed.
    int exchange(DWORD command, const QByteArray &payload);
    void closeHandles();

    QString deviceId;
    QString bootId;
    QThread *workerThread = nullptr;
    HidHandle bootHandle = 0;
    HidHandle deviceHandle = 0;
    HidParse::Module library = 0;
    HidParse::OpenHidDeviceFunction openHidDevice = nullptr;
    HidParse::FindHidDeviceFunction findHidDevice = nullptr;
    QByteArray apromImage;
    DWORD m_packetNumber = 1;
    WORD m_lastChecksum = 0;
    int m_replyError = ReplyGood;
};
