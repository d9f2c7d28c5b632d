#pragma once

#include "platform/WinTypes.h"
#include "platform/hid/virtual/VirtualDevice.h"

#include <array>

// The Corvo-family mouse (types 2 to 6). Commands arrive as feature reports on usage page
// 0xFF01 and are answered by a feature report that echoes the code; the DPI table, the key
// table and macro blocks travel as 33-byte input and output reports. See README.md.
class VirtualCorvoMouse : public VirtualDevice
{
public:
    enum class Layout {
        TwoCollections, // a 6-byte command collection and a 1032-byte bulk collection
        OneCollection,  // one collection with a 9-byte feature report
    };

    static constexpr std::uint8_t CommandReportId = 0x06;
    static constexpr std::uint8_t BulkReportId = 0x07;
    static constexpr std::uint8_t SingleReportId = 0x09;
    static constexpr int DataLength = 32;      // data bytes of one input or output report
    static constexpr int MacroBlockSize = 1024;
    static constexpr int MacroSlots = 8;       // slots 0 to 7
    static constexpr int InfoBlockSize = 64;
    // Virtual time the mouse needs before the input reports after 0x91, 0x92 and 0x89 can be read.
    static constexpr int DataReadyDelayMs = 80;

    // `mouseType` 2 to 6. The version number defaults to one the program accepts.
    explicit VirtualCorvoMouse(int mouseType, Layout layout = Layout::TwoCollections, int versionNumber = -1);

    static std::uint16_t productIdForType(int mouseType);
    int mouseType() const { return m_mouseType; }
    Layout layout() const { return m_layout; }
    int commandCollection() const { return 0; }
    int bulkCollection() const { return m_layout == Layout::TwoCollections ? 1 : 0; }

    // Memory of the mouse; kept while unplugged and across opens.
    QByteArray dpiTable() const; // 32 bytes
    void setDpiTable(const QByteArray &table);
    QByteArray keyTable() const; // 64 bytes
    void setKeyTable(const QByteArray &table);
    QByteArray macroBlock(int slot) const; // 1024 bytes
    void setMacroBlock(int slot, const QByteArray &block);
    QByteArray infoBlock(int index) const; // index 1 or 2, 64 bytes
    int reportInterval() const;            // 1, 2, 4 or 8
    void setReportInterval(int code);
    int currentDpiLevel() const;
    void setCurrentDpiLevel(int level);
    COLORREF ledColor() const; // R | G << 8 | B << 16
    void setLedColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    std::array<std::uint8_t, 3> ledEffect() const; // mode, first and second parameter
    void setLedEffect(std::uint8_t mode, std::uint8_t p, std::uint8_t q);
    void setFirmwareVersion(std::uint8_t major, std::uint8_t minor); // answer of command 0x80
    // Commands and data reports the mouse refused (unknown code, bad argument, unexpected data).
    int rejectedCount() const;

protected:
    bool onSetFeature(int collection, const QByteArray &report) override;
    QByteArray onGetFeature(int collection, std::uint8_t reportId) override;
    bool onOutput(int collection, const QByteArray &report) override;

private:
    enum class Pending { None, DpiTable, KeyTable, MacroBlock, InfoBlock1, InfoBlock2 };

    std::uint8_t reportIdOf(int collection) const;
    void answer(std::initializer_list<int> bytes);
    void queueData(int collection, const QByteArray &data, int delayMs);

    int m_mouseType;
    Layout m_layout;
    QByteArray m_dpiTable;
    QByteArray m_keyTable;
    QByteArray m_macroBlocks[MacroSlots];
    QByteArray m_infoBlocks[2];
    int m_reportInterval = 1;
    int m_currentDpiLevel = 0;
    std::uint8_t m_red = 0xFF, m_green = 0x00, m_blue = 0x00;
    std::uint8_t m_effect[3] = {1, 10, 1};
    std::uint8_t m_fwMajor = 1, m_fwMinor = 8;
    std::uint8_t m_value83 = 0, m_value84 = 0;
    int m_rejected = 0;
    QByteArray m_answer; // prepared answer of the command channel (feature length)
    QByteArray m_previousAnswer;
    qint64 m_answerReadyAtMs = 0;
    Pending m_pending = Pending::None;
    int m_pendingSlot = 0;
    QByteArray m_pendingData;
    int m_pendingExpected = 0;
};
