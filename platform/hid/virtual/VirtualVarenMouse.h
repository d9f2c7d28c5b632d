#pragma once

#include "platform/hid/virtual/VirtualDevice.h"

// The Varen-family mouse (types 7, 8, 11, 12, 13): a 6-byte command collection and a
// 1032-byte bulk collection on usage page 0xFF00. It keeps a 1024-byte profile area
// (476-byte record, trailer, settings checksum, device data), 24 macro blocks and the
// picture block. See README.md.
class VirtualVarenMouse : public VirtualDevice
{
public:
    static constexpr std::uint8_t CommandReportId = 0x05;
    static constexpr std::uint8_t BulkReportId = 0x06;
    static constexpr int CommandCollection = 0;
    static constexpr int BulkCollection = 1;
    static constexpr int AreaSize = 1024;   // profile area, macro block and picture block
    static constexpr int RecordSize = 476;
    static constexpr int PayloadOffset = 8; // in a bulk report
    static constexpr std::uint8_t PictureBlockNumber = 0x80;
    // Status codes of the status answer.
    static constexpr std::uint8_t StatusDone = 0;
    static constexpr std::uint8_t StatusWorking = 1;
    static constexpr std::uint8_t StatusRejected = 2;
    // Virtual time a write keeps the mouse working before its status turns to done.
    static constexpr int DefaultWriteTimeMs = 20;

    // `mouseType` 7, 8, 11, 12 or 13; the version number defaults to 0x0102.
    explicit VirtualVarenMouse(int mouseType, int versionNumber = -1);

    static std::uint16_t productIdForType(int mouseType);
    // Block numbers the mouse holds: 140, 144, ... 232.
    static bool isMacroBlockNumber(int blockNumber);
    // The weighted sum of the record checks: bytes at odd positions once, at even ones thrice.
    static std::uint32_t weightedSum(const QByteArray &bytes, int first, int last);
    // The model block (bytes 1 to 241) this model's mice carry.
    static QByteArray modelBlock(int mouseType);

    int mouseType() const { return m_mouseType; }

    // Memory of the mouse; kept while unplugged and across opens.
    QByteArray profileArea() const; // 1024 bytes
    void setProfileArea(const QByteArray &area);
    QByteArray profileRecord() const; // the first 476 bytes
    QByteArray macroBlock(int blockNumber) const;
    void setMacroBlock(int blockNumber, const QByteArray &block);
    QByteArray pictureBlock() const;
    void setPictureBlock(const QByteArray &block);
    // Status bytes: index 1 profile write, 2 macro block, 3 picture write.
    std::uint8_t status(int index) const;
    void setWriteTimeMs(int ms);
    int rejectedCount() const;

protected:
    bool onSetFeature(int collection, const QByteArray &report) override;
    QByteArray onGetFeature(int collection, std::uint8_t reportId) override;
    bool handlesBusyItself() const override { return true; }
    void corruptChecksum(int collection, QByteArray &answer) override;

private:
    QByteArray bulkAnswer(std::uint8_t code, std::uint8_t block, const QByteArray &data) const;
    QByteArray statusAnswer();
    void finishWrite(int index, bool accepted);
    void refreshStatus();

    int m_mouseType;
    QByteArray m_profileArea;
    std::map<int, QByteArray> m_macroBlocks;
    QByteArray m_picture;
    std::uint8_t m_status[4] = {0, 0, 0, 0};
    qint64 m_doneAtMs[4] = {0, 0, 0, 0};
    int m_writeTimeMs = DefaultWriteTimeMs;
    int m_rejected = 0;
    QByteArray m_answer; // prepared answer of the bulk collection
};
