#pragma once

#include "platform/hid/virtual/VirtualTovikDevice.h"

#include <functional>
#include <map>

// The Tovik-family mouse (types 9, 10, 14, 15, 16, 17) as its firmware behaves: it keeps its
// non-volatile memory (erased bytes read 0xFF) and two modes, and answers the family's commands
// A1 to AB, on its cable or relayed by its receiver. See README.md.
class VirtualTovikMouse : public VirtualTovikDevice
{
public:
    // Command bytes (request byte 0).
    static constexpr std::uint8_t SetMode = 0xA1;
    static constexpr std::uint8_t GetMode = 0xA2;
    static constexpr std::uint8_t GetVersion = 0xA3;
    static constexpr std::uint8_t ReadMemory = 0xA4;
    static constexpr std::uint8_t WriteMemory = 0xA5;
    static constexpr std::uint8_t GetWorkMode = 0xA7;
    static constexpr std::uint8_t EnterBootLoader = 0xA8;
    static constexpr std::uint8_t GetDeviceWord = 0xA9;
    static constexpr std::uint8_t GetBattery = 0xAA;
    static constexpr std::uint8_t CommandAB = 0xAB;

    static constexpr int ChunkLimit = 24;         // bytes per A4 or A5
    static constexpr int MemoryPageSize = 0x1000;
    static constexpr int PictureCount = 8;
    // Virtual time from a command to its answer.
    static constexpr int DefaultAnswerMs = 2;
    static constexpr int DefaultWriteMs = 12;     // a memory write: one busy answer on a 10 ms poll

    // `mouseType` 9, 10, 14, 15, 16 or 17 (others give a falcon).
    explicit VirtualTovikMouse(int mouseType);

    static std::uint16_t productIdForType(int mouseType);

    int mouseType() const { return m_mouseType; }

    // ---- Memory, kept while unplugged and across opens ----
    // `length` bytes from `address`; bytes outside the memory the mouse has read 0xFF here.
    QByteArray memory(std::uint32_t address, int length) const;
    void setMemory(std::uint32_t address, const QByteArray &bytes);
    QByteArray keyTable(int mode) const;     // 44 bytes at mode * 0x400 + 0x200
    QByteArray settingsBlock(int mode) const; // 68 bytes at mode * 0x400 + 0x480

    // ---- Other state ----
    int currentMode() const;
    void setCurrentMode(int mode);
    std::uint32_t firmwareVersion() const;
    void setFirmwareVersion(std::uint32_t version);
    std::uint16_t deviceWord() const;
    void setDeviceWord(std::uint16_t word);
    std::uint32_t batteryRaw() const;
    void setBatteryRaw(std::uint32_t raw);
    int lastCommandAB() const; // -1 before the first
    bool inBootLoader() const;
    void leaveBootLoader();
    // Called (with the mouse's lock held) when the mouse has left its cable to restart into
    // its boot loader; the paired VirtualTovikBootLoader appears then.
    void setOnRestartIntoBootLoader(std::function<void()> onRestart);
    void setAnswerTimes(int answerMs, int writeMs);

    // ---- The radio side, for the receiver ----
    // Carries out one request that came over the air (marker already stripped). Returns the
    // answer (status and data) and, in `delayMs`, how long the mouse takes over it. A mouse in
    // its boot loader does not answer: an empty array.
    QByteArray answerOverRadio(const QByteArray &request, int &delayMs);
    // Every request that reached the mouse through a receiver, oldest first.
    QVector<QByteArray> relayedRequests() const;

protected:
    void onFrame(const QByteArray &frame) override;
    void onAnswerFetched() override;
    void restartIntoBootLoader();

private:
    // One command: the answer (status first) and the time it takes.
    QByteArray execute(const QByteArray &request, int &delayMs);
    // The address and length of an A4 or A5 request; false (counted as rejected) when the
    // mouse has no such memory.
    bool chunkOf(const QByteArray &request, std::uint32_t &address, int &length);
    QByteArray readChunk(const QByteArray &request);
    QByteArray writeChunk(const QByteArray &request);
    bool validRange(std::uint32_t address, int length) const;
    void loadFactoryImage();

    int m_mouseType;
    std::map<std::uint32_t, QByteArray> m_pages; // 4 KiB pages, created on first write
    int m_mode = 1;
    std::uint32_t m_version = 0x21;
    std::uint16_t m_deviceWord = 0x07D0;
    std::uint32_t m_battery = 0x02D7;
    int m_lastAB = -1;
    bool m_bootLoader = false;
    bool m_leaveOnFetch = false;
    int m_answerMs = DefaultAnswerMs;
    int m_writeMs = DefaultWriteMs;
    QVector<QByteArray> m_relayed;
    std::function<void()> m_onRestart;
};
