// The Tovik transport against the virtual Tovik mouse and receiver: the frames of every
// command, what lands in the mouse's memory, the answer statuses and retries, the refusals.
#include "common/VirtualBench.h"
#include "device/common/DeviceIdString.h"
#include "device/tovik/TranslateStructTovik.h"
#include "device/tovik/USBDriverFalcon.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualTovikReceiver.h"

#include <QtTest>

#include <deque>
#include <functional>
#include <map>

namespace {

// A mouse whose answers follow a script of statuses (the last one repeats), for the retry rules.
class ScriptedTovikMouse : public VirtualTovikMouse
{
public:
    // The ordinary virtual Tovik mouse; only the status byte of its vendor replies is overridden.
    explicit ScriptedTovikMouse(int type) : VirtualTovikMouse(type) {}
    // Statuses handed out front first; the last one stays and repeats for every later read.
    std::deque<int> statuses;

protected:
    QByteArray onGetInputReport(int collection, std::uint8_t reportId) override
    {
        QByteArray report = VirtualTovikMouse::onGetInputReport(collection, reportId);
        // Only vendor replies of at least 2 bytes get the scripted status, written into byte 1.
        if (collection == VendorCollection && !statuses.empty() && report.size() > 1) {
            report[1] = char(statuses.front());
            // The last entry is never popped, so a script of {2} answers busy forever.
            if (statuses.size() > 1)
                statuses.pop_front();
        }
        return report;
    }
};

// One Tovik mouse, on its cable or behind its receiver, and the transport opened on it.
template <class Mouse = VirtualTovikMouse>
struct TovikBench : VirtualBench
{
    // The mouse always exists; in wireless mode it is reached only through the receiver and is not
    // plugged itself.
    std::shared_ptr<Mouse> mouse;
    std::shared_ptr<VirtualTovikReceiver> receiver;
    // Its identity and connection mode are set in the constructor; open() finds the device.
    USBDriverFalcon driver;

    // Type 9 on the cable by default.
    explicit TovikBench(int type = 9, bool wireless = false)
    {
        mouse = std::make_shared<Mouse>(type);
        if (wireless)
            receiver = backend.plugNew<VirtualTovikReceiver>(type, mouse);
        else
            backend.plug(mouse);
        // The cable identity comes from the product id for the type; the receiver identity comes
        // from the plugged receiver's product id, or from 0x1804 when there is none.
        driver.SetWiredWirelessString(deviceIdString(VirtualTovikMouse::productIdForType(type), false),
                                      deviceIdString(receiver ? std::uint16_t(receiver->attributes().productId)
                                                          : std::uint16_t(0x1804), false));
        // The mode picks which of the two identities FindHIDDevice looks for.
        driver.setConnectionMode(wireless ? USBDriverFalcon::DeviceWireless24G : USBDriverFalcon::DeviceWiredDefault);
    }
    // The device the host talks to: the receiver when wireless, else the mouse, so frames and
    // reads are counted where they arrive.
    VirtualTovikDevice &device() { return receiver ? static_cast<VirtualTovikDevice &>(*receiver) : *mouse; }
    bool open()
    {
        // Opening sends traffic of its own; the log and the sleep total are cleared afterwards, so
        // a test sees only the frames and waits of what it calls next.
        const bool ok = driver.FindHIDDevice();
        device().clearLog();
        clock->resetSlept();
        return ok;
    }
    // Every frame the host sent, as hex.
    QStringList frames() { return hexReports(device(), VirtualReportKind::Output); }
    // Number of input-report reads, one per status poll.
    int reads() { return device().reports(VirtualReportKind::GetInputReport).size(); }
};

// The expected frame: the given head, then zeros up to 32 bytes.
QString frame(const QString &head)
{
    // "ba ff a7" becomes three bytes and 29 zeros, shown as lower-case hex separated by spaces,
    // the same form frames() returns.
    QByteArray bytes = hexBytes(head);
    bytes.append(QByteArray(32 - bytes.size(), '\0'));
    return QString::fromLatin1(bytes.toHex(' '));
}

QStringList frames(const QStringList &heads)
{
    QStringList list;
    for (const QString &head : heads)
        list << frame(head);
    return list;
}

// Copies length bytes for comparisons and hex output.
QByteArray bytesOf(const BYTE *data, int length)
{
    return QByteArray(reinterpret_cast<const char *>(data), length);
}

// Byte i is (7i + seed) & 0xFF: pattern(4, 1) is 01 08 0f 16, so neighbouring bytes differ and a
// shifted copy shows.
QByteArray pattern(int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

// Copies at most the block's size; the rest of the block stays zero.
TovikMacroBlock blockOf(const QByteArray &bytes)
{
    TovikMacroBlock block{};
    std::copy(bytes.begin(), bytes.begin() + std::min<int>(bytes.size(), int(block.size())), block.begin());
    return block;
}

// Runs one named transport operation with fixed arguments.
bool runOperation(const QString &name, USBDriverFalcon &driver)
{
    // Fresh out-arguments and inputs on each call, so no operation sees another's results.
    BYTE bytes[512] = {};
    DWORD dword = 0;
    WORD word = 0;
    int value = 0;
    BYTE b[4] = {};
    TovikProfileRecord record = prepareTovikProfileRecord();
    TovikMacroBlock block{};
    const QByteArray picture = pattern(384, 3);
    // Three colours, the count SetLedColorMatrixAll accepts; four are refused in refusalsDoNoIo.
    const DWORD colours[3] = {0x00123456, 0x00FFFFFF, 0x00FFFFFF};
    // Keyed by the names used in commandsSendExactFrames_data; one method can appear under two
    // names with different arguments, as GetKeyCode does.
    const std::map<QString, std::function<BOOL()>> operations = {
        {"SetCurrentConfigure", [&] { return driver.SetCurrentConfigure(1); }},
        {"GetCurrentConfigure", [&] { return driver.GetCurrentConfigure(&value); }},
        {"GetFwVersion", [&] { return driver.GetFwVersion(&dword); }},
        {"GetWorkMode", [&] { return driver.GetWorkMode(); }},
        {"EnterBootLoader", [&] { return driver.EnterBootLoader(); }},
        {"GetDeviceWord", [&] { return driver.GetDeviceWord(&word); }},
        {"GetBatteryRaw", [&] { return driver.GetBatteryRaw(&dword); }},
        {"SendCommandAB", [&] { return driver.SendCommandAB(0x33); }},
        {"GetBatteryWord", [&] { return driver.GetBatteryWord(&value); }},
        {"ReadModeArea", [&] { return driver.ReadModeArea(bytes, 32, 1); }},
        {"WriteModeArea", [&] { return driver.WriteModeArea(bytes, 8, 1); }},
        {"ReadModeEEPROM", [&] { return driver.ReadModeEEPROM(bytes, 8, 0, 0x210); }},
        {"WriteModeEEPROM", [&] { return driver.WriteModeEEPROM(reinterpret_cast<const BYTE *>("\x02\x00\x02\x04"), 4, 1, 0x204); }},
        {"GetKeyCode 2", [&] { return driver.GetKeyCode(2, &dword, 1); }},
        {"GetKeyCode 3", [&] { return driver.GetKeyCode(3, &dword, 1); }},
        {"SetKeyCode 8", [&] { return driver.SetKeyCode(8, 0x00000007, 1); }},
        {"GetReportInterval", [&] { return driver.GetReportInterval(&dword, 1); }},
        {"SetReportInterval", [&] { return driver.SetReportInterval(4, 1); }},
        {"GetSilentHeight", [&] { return driver.GetSilentHeight(&dword, 1); }},
        {"SetSilentHeight", [&] { return driver.SetSilentHeight(0x20, 0); }},
        {"ReadDPITable", [&] { return driver.ReadDPITable(bytes, 14, 1); }},
        {"WriteDPITable", [&] { return driver.WriteDPITable(reinterpret_cast<const BYTE *>(pattern(16, 1).constData()), 16, 1); }},
        {"GetDpiLedRateLightIntensity", [&] { return driver.GetDpiLedRateLightIntensity(b, b + 1, b + 2, b + 3, 1); }},
        {"SetDpiLedRateLightIntensity", [&] { return driver.SetDpiLedRateLightIntensity(1, 2, 3, 4, 1); }},
        {"GetCurrentDpiLevel", [&] { return driver.GetCurrentDpiLevel(b, 1); }},
        {"SetCurrentDpiLevel", [&] { return driver.SetCurrentDpiLevel(2, 1); }},
        {"SetLightMode", [&] { return driver.SetLightMode(5, 1); }},
        {"SetBreathRate", [&] { return driver.SetBreathRate(7, 1); }},
        {"SetLightIntensity", [&] { return driver.SetLightIntensity(9, 1); }},
        {"GetDisplayListWord", [&] { return driver.GetDisplayListWord(&dword, 1); }},
        {"SetDisplayListWord", [&] { return driver.SetDisplayListWord(0x01020304, 1); }},
        {"SetOledBrightness", [&] { return driver.SetOledBrightness(0x40, 1); }},
        {"SetOledScreenCode", [&] { return driver.SetOledScreenCode(8, 0, 1); }},
        {"SetListMacroPointer", [&] { return driver.SetListMacroPointer(2, 1); }},
        {"SetListMacroCount", [&] { return driver.SetListMacroCount(3, 1); }},
        {"GetLedColor", [&] { return driver.GetLedColor(&dword, 4, 1); }},
        {"SetLedColor", [&] { return driver.SetLedColor(0x00ABCDEF, 0, 1); }},
        {"SetLedColorMatrixAll", [&] { return driver.SetLedColorMatrixAll(colours, 3, 1); }},
        {"GetLedColorMatrixAll", [&] { DWORD c[3]; return driver.GetLedColorMatrixAll(c, 3, 1); }},
        {"SetHighestDpiLevel", [&] { return driver.SetHighestDpiLevel(3, 1); }},
        {"GetHighestDpiLevel", [&] { return driver.GetHighestDpiLevel(b, 1); }},
        {"SetPictureSelector", [&] { return driver.SetPictureSelector(8, 1); }},
        {"GetPictureSelector", [&] { return driver.GetPictureSelector(&dword, 1); }},
        {"SetParameterByte", [&] { return driver.SetParameterByte(3, 0x77, 1); }},
        {"GetParameterByte", [&] { return driver.GetParameterByte(5, b, 1); }},
        {"SetOledWord", [&] { return driver.SetOledWord(0x00000100, 1); }},
        {"GetOledScreenCode", [&] { return driver.GetOledScreenCode(b, 1); }},
        {"GetListMacroCount", [&] { return driver.GetListMacroCount(b, 1); }},
        {"SetReserved4B0", [&] { return driver.SetReserved4B0(0, 1); }},
        {"GetReserved4B4", [&] { return driver.GetReserved4B4(&dword, 1); }},
        {"GetProfileData", [&] { return driver.GetProfileData(&record); }},
        {"SetProfileData", [&] { return driver.SetProfileData(&record); }},
        {"GetMousePid", [&] { return driver.GetMousePid(b, b + 1); }},
        {"IsMacroSlotFree", [&] { return driver.IsMacroSlotFree(0); }},
        {"WriteMacroBlock list", [&] { return driver.WriteMacroBlock(2, blockOf(hexBytes("0a 00 05 00 0f 00 04 0e 00 04")), true); }},
        {"WriteMacroBlock single", [&] { return driver.WriteMacroBlock(2, blockOf(hexBytes("07 00 01 00 0f 00 04")), false); }},
        {"ReadMacroBlock", [&] { return driver.ReadMacroBlock(&block, 0, false); }},
        {"WritePicture", [&] { return driver.WritePicture(0, reinterpret_cast<const BYTE *>(picture.constData())); }},
        {"ReadPicture", [&] { return driver.ReadPicture(1, bytes); }},
    };
    const auto it = operations.find(name);
    // An unknown name gives false without calling anything.
    return it != operations.end() && it->second();
}

} // namespace

class TestTovikTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietDebugLog(); }

    void commandsSendExactFrames_data();
    void commandsSendExactFrames();
    void answersAreDecoded();
    void profileRecordReadsAndWritesTheCurrentMode_data();
    void profileRecordReadsAndWritesTheCurrentMode();
    void changingOneByteKeepsTheRestOfItsWord();
    void failedReadWritesNothing();
    void dpiTableKeepsTheMousesHighestLevel();
    void dpiListWithoutLevelIsRefused();
    void macroSlots();
    void macroLongerThanItsSlotIsRefused();
    void picturesRoundTrip();
    void imageConversion();
    void retriesFollowTheStatus_data();
    void retriesFollowTheStatus();
    void memoryTransfersInChunks_data();
    void memoryTransfersInChunks();
    void refusalsDoNoIo_data();
    void refusalsDoNoIo();
    void receiverRelaysEveryCommand();
    void receiverPairingFrames();
    void openingFollowsTheConnectionMode_data();
    void openingFollowsTheConnectionMode();
    void missingLibraryFailsTheOpen_data();
    void missingLibraryFailsTheOpen();
    void closingTwiceReleasesOnce();
    void mouseLeavingMidTransferKeepsEarlierChunks();
};

void TestTovikTransport::commandsSendExactFrames_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("waitedMs");

    // A command answers within one 10 ms poll, a memory write after two.
    QTest::newRow("SetCurrentConfigure") << "SetCurrentConfigure" << frames({"ba ff a1 01"}) << 10;
    // Every frame here starts ba ff; through the receiver the second byte is a5 instead.
    QTest::newRow("GetCurrentConfigure") << "GetCurrentConfigure" << frames({"ba ff a2 00"}) << 10;
    QTest::newRow("GetFwVersion") << "GetFwVersion" << frames({"ba ff a3 00"}) << 10;
    // Commands without arguments stop after the command byte; the rest is padding.
    QTest::newRow("GetWorkMode") << "GetWorkMode" << frames({"ba ff a7"}) << 10;
    QTest::newRow("EnterBootLoader") << "EnterBootLoader" << frames({"ba ff a8"}) << 10;
    QTest::newRow("GetDeviceWord") << "GetDeviceWord" << frames({"ba ff a9"}) << 10;
    QTest::newRow("GetBatteryRaw") << "GetBatteryRaw" << frames({"ba ff aa"}) << 10;
    QTest::newRow("SendCommandAB") << "SendCommandAB" << frames({"ba ff ab 33"}) << 10;
    // Sends the same frame as GetBatteryRaw; only the type of the returned value differs.
    QTest::newRow("GetBatteryWord") << "GetBatteryWord" << frames({"ba ff aa"}) << 10;
    // After a4 come the chunk length and the address as four little-endian bytes: 32 bytes from
    // 0x800 go as 0x18 = 24 bytes, then 8 bytes at 0x818, each with its own poll.
    QTest::newRow("ReadModeArea") << "ReadModeArea" << frames({"ba ff a4 18 00 08 00 00", "ba ff a4 08 18 08 00 00"}) << 20;
    // A write of 8 zero bytes to 0x800, the data following the address: one send, two polls.
    QTest::newRow("WriteModeArea") << "WriteModeArea" << frames({"ba ff a5 08 00 08 00 00 00 00 00 00 00 00 00 00"}) << 20;
    // Mode 0 reads the address 0x210 as given.
    QTest::newRow("ReadModeEEPROM") << "ReadModeEEPROM" << frames({"ba ff a4 08 10 02 00 00"}) << 10;
    // Mode 1 moves address 0x204 up by 0x400, to 0x604.
    QTest::newRow("WriteModeEEPROM") << "WriteModeEEPROM" << frames({"ba ff a5 04 04 06 00 00 02 00 02 04"}) << 20;
    // Key 2 is read at 0x808 and key 3 at 0x804: the address does not grow with the key number.
    QTest::newRow("GetKeyCode 2") << "GetKeyCode 2" << frames({"ba ff a4 04 08 06 00 00"}) << 10;
    QTest::newRow("GetKeyCode 3") << "GetKeyCode 3" << frames({"ba ff a4 04 04 06 00 00"}) << 10;
    // Key 8's code lies at 0x824; the value follows the address low byte first.
    QTest::newRow("SetKeyCode 8") << "SetKeyCode 8" << frames({"ba ff a5 04 24 06 00 00 07 00 00 00"}) << 20;
    // Mode 1 settings lie at 0x880 and mode 0 at 0x480, as the SetSilentHeight row shows with
    // 0x484.
    QTest::newRow("GetReportInterval") << "GetReportInterval" << frames({"ba ff a4 04 80 08 00 00"}) << 10;
    QTest::newRow("SetReportInterval") << "SetReportInterval" << frames({"ba ff a5 04 80 08 00 00 04 00 00 00"}) << 20;
    QTest::newRow("GetSilentHeight") << "GetSilentHeight" << frames({"ba ff a4 04 84 08 00 00"}) << 10;
    QTest::newRow("SetSilentHeight mode 0") << "SetSilentHeight" << frames({"ba ff a5 04 84 04 00 00 20 00 00 00"}) << 20;
    // 16 bytes from 0x888.
    QTest::newRow("ReadDPITable") << "ReadDPITable" << frames({"ba ff a4 10 88 08 00 00"}) << 10;
    // The last two bytes of the table carry the mouse's highest level (6) and a zero.
    QTest::newRow("WriteDPITable") << "WriteDPITable"
                                   << frames({"ba ff a4 04 94 08 00 00",
                                              "ba ff a5 10 88 08 00 00 01 08 0f 16 1d 24 2b 32 39 40 47 4e 55 5c 06 00"})
                                   << 30;
    QTest::newRow("GetDpiLedRateLightIntensity") << "GetDpiLedRateLightIntensity" << frames({"ba ff a4 04 98 08 00 00"}) << 10;
    QTest::newRow("SetDpiLedRateLightIntensity") << "SetDpiLedRateLightIntensity"
                                                 << frames({"ba ff a5 04 98 08 00 00 01 02 03 04"}) << 20;
    // Reads the same word at 0x898 as GetDpiLedRateLightIntensity.
    QTest::newRow("GetCurrentDpiLevel") << "GetCurrentDpiLevel" << frames({"ba ff a4 04 98 08 00 00"}) << 10;
    // One-byte setters read the word at 0x898 and write it back with one byte changed; from the
    // mouse's 03 03 02 04, the DPI level goes into byte 0, light mode into byte 1, breath rate
    // into byte 2 and intensity into byte 3.
    QTest::newRow("SetCurrentDpiLevel") << "SetCurrentDpiLevel"
                                        << frames({"ba ff a4 04 98 08 00 00", "ba ff a5 04 98 08 00 00 02 03 02 04"}) << 30;
    QTest::newRow("SetLightMode") << "SetLightMode"
                                  << frames({"ba ff a4 04 98 08 00 00", "ba ff a5 04 98 08 00 00 03 05 02 04"}) << 30;
    QTest::newRow("SetBreathRate") << "SetBreathRate"
                                   << frames({"ba ff a4 04 98 08 00 00", "ba ff a5 04 98 08 00 00 03 03 07 04"}) << 30;
    QTest::newRow("SetLightIntensity") << "SetLightIntensity"
                                       << frames({"ba ff a4 04 98 08 00 00", "ba ff a5 04 98 08 00 00 03 03 02 09"}) << 30;
    QTest::newRow("GetDisplayListWord") << "GetDisplayListWord" << frames({"ba ff a4 04 9c 08 00 00"}) << 10;
    QTest::newRow("SetDisplayListWord") << "SetDisplayListWord" << frames({"ba ff a5 04 9c 08 00 00 04 03 02 01"}) << 20;
    // The same read-modify-write on the word at 0x89C, read as 32 00 00 00: OLED brightness in
    // byte 0, list macro pointer in byte 1, list macro count in byte 2.
    QTest::newRow("SetOledBrightness") << "SetOledBrightness"
                                       << frames({"ba ff a4 04 9c 08 00 00", "ba ff a5 04 9c 08 00 00 40 00 00 00"}) << 30;
    // Screen code 8 goes into byte 1 of the word at 0x8AC.
    QTest::newRow("SetOledScreenCode") << "SetOledScreenCode"
                                       << frames({"ba ff a4 04 ac 08 00 00", "ba ff a5 04 ac 08 00 00 00 08 00 00"}) << 30;
    QTest::newRow("SetListMacroPointer") << "SetListMacroPointer"
                                         << frames({"ba ff a4 04 9c 08 00 00", "ba ff a5 04 9c 08 00 00 32 02 00 00"}) << 30;
    QTest::newRow("SetListMacroCount") << "SetListMacroCount"
                                       << frames({"ba ff a4 04 9c 08 00 00", "ba ff a5 04 9c 08 00 00 32 00 03 00"}) << 30;
    QTest::newRow("GetLedColor") << "GetLedColor" << frames({"ba ff a4 04 bc 08 00 00"}) << 10;
    // 0x00ABCDEF goes out low byte first to 0x8B8; the whole word is replaced, so nothing is read
    // first.
    QTest::newRow("SetLedColor") << "SetLedColor" << frames({"ba ff a5 04 b8 08 00 00 ef cd ab 00"}) << 20;
    // Three colours, 12 bytes, from 0x8B8 in one write.
    QTest::newRow("SetLedColorMatrixAll") << "SetLedColorMatrixAll"
                                          << frames({"ba ff a5 0c b8 08 00 00 56 34 12 00 ff ff ff 00 ff ff ff 00"}) << 20;
    QTest::newRow("GetLedColorMatrixAll") << "GetLedColorMatrixAll" << frames({"ba ff a4 0c b8 08 00 00"}) << 10;
    // The highest DPI level is byte 2 of the word at 0x894, so it lands at 0x896.
    QTest::newRow("SetHighestDpiLevel") << "SetHighestDpiLevel"
                                        << frames({"ba ff a4 04 94 08 00 00", "ba ff a5 04 94 08 00 00 40 01 03 00"}) << 30;
    QTest::newRow("GetHighestDpiLevel") << "GetHighestDpiLevel" << frames({"ba ff a4 04 94 08 00 00"}) << 10;
    QTest::newRow("SetPictureSelector") << "SetPictureSelector" << frames({"ba ff a5 04 a0 08 00 00 08 00 00 00"}) << 20;
    QTest::newRow("GetPictureSelector") << "GetPictureSelector" << frames({"ba ff a4 04 a0 08 00 00"}) << 10;
    // SetParameterByte(3, 0x77) reads the 8 bytes at 0x8A4 and writes them back with index 3
    // replaced.
    QTest::newRow("SetParameterByte") << "SetParameterByte"
                                      << frames({"ba ff a4 08 a4 08 00 00",
                                                 "ba ff a5 08 a4 08 00 00 00 01 02 77 04 05 06 07"})
                                      << 30;
    QTest::newRow("GetParameterByte") << "GetParameterByte" << frames({"ba ff a4 08 a4 08 00 00"}) << 10;
    QTest::newRow("SetOledWord") << "SetOledWord" << frames({"ba ff a5 04 ac 08 00 00 00 01 00 00"}) << 20;
    QTest::newRow("GetOledScreenCode") << "GetOledScreenCode" << frames({"ba ff a4 04 ac 08 00 00"}) << 10;
    QTest::newRow("GetListMacroCount") << "GetListMacroCount" << frames({"ba ff a4 04 9c 08 00 00"}) << 10;
    QTest::newRow("SetReserved4B0") << "SetReserved4B0" << frames({"ba ff a5 04 b0 08 00 00 00 00 00 00"}) << 20;
    QTest::newRow("GetReserved4B4") << "GetReserved4B4" << frames({"ba ff a4 04 b4 08 00 00"}) << 10;
    // Queries the current mode, the device word and the battery, then reads 44 bytes at 0x600 as
    // 24 + 20 and 68 bytes at 0x880 as 24 + 24 + 20: eight frames, one poll each.
    QTest::newRow("GetProfileData") << "GetProfileData"
                                    << frames({"ba ff a2 00", "ba ff a9", "ba ff aa", "ba ff a4 18 00 06 00 00",
                                               "ba ff a4 14 18 06 00 00", "ba ff a4 18 80 08 00 00",
                                               "ba ff a4 18 98 08 00 00", "ba ff a4 14 b0 08 00 00"})
                                    << 80;
    // The product id is read at 0x0004, outside the mode areas.
    QTest::newRow("GetMousePid") << "GetMousePid" << frames({"ba ff a4 04 04 00 00 00"}) << 10;
    // Two bytes at 0x1000, the length word of macro slot 0.
    QTest::newRow("IsMacroSlotFree") << "IsMacroSlotFree" << frames({"ba ff a4 02 00 10 00 00"}) << 10;
    // List slot 2 lies at 0x12000; the chunk length 0x0a is the block's own length word, so
    // exactly 10 bytes go out.
    QTest::newRow("WriteMacroBlock list") << "WriteMacroBlock list"
                                          << frames({"ba ff a5 0a 00 20 01 00 0a 00 05 00 0f 00 04 0e 00 04"}) << 20;
    // Single slot 2 lies at 0x3000, and the 7-byte block goes out whole.
    QTest::newRow("WriteMacroBlock single") << "WriteMacroBlock single"
                                            << frames({"ba ff a5 07 00 30 00 00 07 00 01 00 0f 00 04"}) << 20;
    // Slot 0 of the virtual mouse is erased, so only its 4-byte head is read.
    QTest::newRow("ReadMacroBlock of an empty slot") << "ReadMacroBlock" << frames({"ba ff a4 04 00 10 00 00"}) << 10;
}

void TestTovikTransport::commandsSendExactFrames()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, sent);
    QFETCH(int, waitedMs);

    TovikBench<> bench;
    QVERIFY(bench.open());
    QVERIFY(runOperation(operation, bench.driver));
    QCOMPARE(bench.frames(), sent);
    // Each poll sleeps 10 ms, so waitedMs is the number of polls times 10.
    QCOMPARE(int(bench.clock->slept()), waitedMs);
}

void TestTovikTransport::answersAreDecoded()
{
    TovikBench<> bench(10);
    bench.mouse->setFirmwareVersion(0x04030201);
    bench.mouse->setDeviceWord(0xBEEF);
    bench.mouse->setBatteryRaw(0x000002A0);
    QVERIFY(bench.open());
    int mode = -1;
    QVERIFY(bench.driver.GetCurrentConfigure(&mode));
    QCOMPARE(mode, 1);
    // The driver keeps the mode from the last query and answers without another command.
    QCOMPARE(bench.driver.currentMode(), 1);
    DWORD version = 0;
    QVERIFY(bench.driver.GetFwVersion(&version));
    QCOMPARE(version, DWORD(0x04030201));
    WORD word = 0;
    QVERIFY(bench.driver.GetDeviceWord(&word));
    QCOMPARE(word, WORD(0xBEEF));
    DWORD raw = 0;
    QVERIFY(bench.driver.GetBatteryRaw(&raw));
    QCOMPARE(raw, DWORD(0x2A0));
    int battery = 0;
    QVERIFY(bench.driver.GetBatteryWord(&battery));
    // GetBatteryWord returns the same 0x2A0 as the raw read, as an int.
    QCOMPARE(battery, 0x2A0);
    BYTE low = 0;
    BYTE high = 0;
    QVERIFY(bench.driver.GetMousePid(&low, &high));
    // The low and high bytes rebuild the type 10 mouse's product id.
    QCOMPARE(high * 256 + low, 0x4132);
    DWORD code = 0;
    QVERIFY(bench.driver.GetKeyCode(1, &code, 1));
    QCOMPARE(code, TovikKeyCode::ForwardButton); // the Ibis keeps forward in its first place
    QVERIFY(bench.driver.SendCommandAB(0x5A));
    QCOMPARE(bench.mouse->lastCommandAB(), 0x5A);
    QVERIFY(bench.driver.SetCurrentConfigure(0));
    // Setting mode 0 changes the mouse's current mode.
    QCOMPARE(bench.mouse->currentMode(), 0);
}

void TestTovikTransport::profileRecordReadsAndWritesTheCurrentMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("mode 1") << 1;
    QTest::newRow("mode 0") << 0;
}

void TestTovikTransport::profileRecordReadsAndWritesTheCurrentMode()
{
    QFETCH(int, mode);
    TovikBench<> bench;
    // Each mode's settings block starts at mode * 0x400 + 0x480: 0x480 for mode 0, 0x880 for mode
    // 1.
    bench.mouse->setCurrentMode(mode);
    bench.mouse->setMemory(mode * 0x400 + 0x480, pattern(68, mode + 1));
    QVERIFY(bench.open());

    TovikProfileRecord record = prepareTovikProfileRecord();
    // Reads whichever mode the mouse reports as current.
    QVERIFY(bench.driver.GetProfileData(&record));
    // Bytes 0 to 3 hold the mode: "00" or "01", then three zeros.
    QCOMPARE(bytesOf(record.data(), 4).toHex(' '), QByteArray::number(mode).rightJustified(2, '0') + " 00 00 00");
    QCOMPARE(bytesOf(record.data() + 8, 2).toHex(' '), QByteArray("d0 07"));
    QCOMPARE(bytesOf(record.data() + 12, 4).toHex(' '), QByteArray("d7 02 00 00"));
    // Bytes 16 to 59 are the 44-byte key table and bytes 60 to 127 the 68-byte settings block of
    // the current mode.
    QCOMPARE(bytesOf(record.data() + 16, 44), bench.mouse->keyTable(mode));
    QCOMPARE(bytesOf(record.data() + 60, 68), bench.mouse->settingsBlock(mode));

    // Written back changed, into the same mode; the other mode keeps its memory.
    const QByteArray otherMode = bench.mouse->keyTable(1 - mode) + bench.mouse->settingsBlock(1 - mode);
    const QByteArray keys = pattern(44, 9);
    const QByteArray settings = pattern(68, 11);
    // New keys and settings go into the same offsets before the write.
    std::copy(keys.begin(), keys.end(), record.begin() + 16);
    std::copy(settings.begin(), settings.end(), record.begin() + 60);
    QVERIFY(bench.driver.SetProfileData(&record));
    QCOMPARE(bench.mouse->keyTable(mode), keys);
    QCOMPARE(bench.mouse->settingsBlock(mode), settings);
    // The other mode's memory is unchanged, so the write went to the mode that was read.
    QCOMPARE(bench.mouse->keyTable(1 - mode) + bench.mouse->settingsBlock(1 - mode), otherMode);
}

void TestTovikTransport::changingOneByteKeepsTheRestOfItsWord()
{
    TovikBench<> bench;
    bench.mouse->setMemory(0x89C, hexBytes("11 22 33 44"));
    QVERIFY(bench.open());
    // Count 3 goes into byte 2 of the word at 0x89C; bytes 0, 1 and 3 keep 11, 22 and 44.
    QVERIFY(bench.driver.SetListMacroCount(3, 1));
    QCOMPARE(bench.mouse->memory(0x89C, 4).toHex(' '), QByteArray("11 22 03 44"));
    QVERIFY(bench.driver.SetOledScreenCode(8, 0, 1));
    // Byte 1 of the word at 0x8AC; the other bytes stay as the mouse had them.
    QCOMPARE(bench.mouse->memory(0x8AC, 4).toHex(' '), QByteArray("00 08 00 00"));
    QVERIFY(bench.driver.SetParameterByte(7, 0xEE, 1));
    // Index 7 is the last of the eight parameter bytes at 0x8A4; the seven before it keep 00 to
    // 06.
    QCOMPARE(bench.mouse->memory(0x8A4, 8).toHex(' '), QByteArray("00 01 02 03 04 05 06 ee"));
    BYTE count = 0xFF;
    QVERIFY(bench.driver.GetListMacroCount(&count, 1));
    // The count written above reads back from byte 2.
    QCOMPARE(int(count), 3);
}

void TestTovikTransport::failedReadWritesNothing()
{
    TovikBench<> bench;
    QVERIFY(bench.open());
    // From here on every command is answered with the failed status.
    bench.mouse->setFault(VirtualFault::CommandFailed);
    // The read of the word fails, so the write that would follow is never sent.
    QVERIFY(!bench.driver.SetLightMode(5, 1));
    const QStringList sent = bench.frames();
    QCOMPARE(sent.size(), 4); // the read, sent four times
    for (const QString &frame : sent)
        QVERIFY(frame.startsWith("ba ff a4"));
    BYTE code = 0xEE;
    QVERIFY(!bench.driver.GetOledScreenCode(&code, 1));
    // This getter sets its out-argument to 0 on failure instead of keeping 0xEE.
    QCOMPARE(int(code), 0);
}

void TestTovikTransport::dpiTableKeepsTheMousesHighestLevel()
{
    // Type 16, whose highest level reads back as 4 below.
    TovikBench<> bench(16);
    QVERIFY(bench.open());
    // The table goes to 0x888, so its last two bytes, ee ee, fall on 0x896 and 0x897, the
    // highest-level byte and the one after it.
    const QByteArray table = hexBytes("02 00 06 00 0e 00 1e 00 3c 00 00 00 00 00 ee ee");
    QVERIFY(bench.driver.WriteDPITable(reinterpret_cast<const BYTE *>(table.constData()), 16, 1));
    // The last two bytes were taken from the mouse, 4 and a zero, not from the table.
    QCOMPARE(bench.mouse->memory(0x888, 16).toHex(' '), QByteArray("02 00 06 00 0e 00 1e 00 3c 00 00 00 00 00 04 00"));
    BYTE level = 0;
    QVERIFY(bench.driver.GetHighestDpiLevel(&level, 1));
    QCOMPARE(int(level), 4);

    // A shorter table writes just what it is given.
    bench.device().clearLog();
    // A 4-byte table does not reach 0x896, so no read comes first and a single write goes out.
    QVERIFY(bench.driver.WriteDPITable(reinterpret_cast<const BYTE *>(table.constData()), 4, 1));
    QCOMPARE(bench.frames(), frames({"ba ff a5 04 88 08 00 00 02 00 06 00"}));
}

void TestTovikTransport::dpiListWithoutLevelIsRefused()
{
    // No enabled level gives the highest index 0xFF: it never reaches the mouse.
    TovikBench<> bench;
    QVERIFY(bench.open());
    // 0xFF and 7 are refused before any frame; 6 is accepted.
    QVERIFY(!bench.driver.SetHighestDpiLevel(0xFF, 1));
    QVERIFY(!bench.driver.SetHighestDpiLevel(7, 1));
    QVERIFY(bench.frames().isEmpty());
    QVERIFY(bench.driver.SetHighestDpiLevel(6, 1));
    // The level lands in byte 2 of the word at 0x894.
    QCOMPARE(int(bench.mouse->memory(0x896, 1)[0]), 6);
}

void TestTovikTransport::macroSlots()
{
    TovikBench<> bench;
    QVERIFY(bench.open());
    QVERIFY(bench.driver.IsMacroSlotFree(0)); // erased: 0xFFFF
    bench.mouse->setMemory(0x1000, hexBytes("00 01"));
    // "00 01" is the length 0x0100 low byte first, so the slot is in use; a zero length counts as
    // free again.
    QVERIFY(!bench.driver.IsMacroSlotFree(0));
    bench.mouse->setMemory(0x1000, hexBytes("00 00"));
    QVERIFY(bench.driver.IsMacroSlotFree(0));

    // A macro through the translator into slot 3 and back.
    TranslateStructTovik translator;
    MacroCommonStruct macro;
    // 40 items of one key type with varying keys, states and delays.
    for (int i = 0; i < 40; ++i) {
        MacroItem item;
        item.valueType = 3;
        item.keyValue = 0x41 + i % 20;
        item.state = i % 2;
        item.timeLapse = 10 + i;
        macro.items << item;
    }
    TovikMacroBlock block{};
    // The translator builds the device block: a 4-byte head and 3 bytes per item.
    QVERIFY(translator.macroToDeviceBlock(block, macro));
    // Single slots lie 0x1000 apart from 0x1000, so slot 3 is at 0x4000.
    QVERIFY(bench.driver.WriteMacroBlock(3, block, false));
    // 4 + 3 * 40 = 124 bytes, exactly the block's length.
    QCOMPARE(bench.mouse->memory(0x4000, 4 + 3 * 40), bytesOf(block.data(), 4 + 3 * 40));
    QCOMPARE(bench.mouse->memory(0x4000 + 4 + 3 * 40, 1), QByteArray(1, char(0xFF))); // nothing past its length
    QVERIFY(!bench.driver.IsMacroSlotFree(3));
    TovikMacroBlock back;
    // Filled with 0x77 so that the read must overwrite every byte, the zero tail included, to
    // equal block.
    back.fill(0x77);
    QVERIFY(bench.driver.ReadMacroBlock(&back, 3, false));
    QVERIFY(back == block);

    // A slot whose length word is beyond a slot reads as zeros; slot 11 does no I/O.
    bench.mouse->setMemory(0x2000, hexBytes("88 13"));
    // The length word 0x1388 is 5000, more than a 4096-byte slot, so the read succeeds but the
    // block comes back all zeros.
    QVERIFY(bench.driver.ReadMacroBlock(&back, 1, false));
    QVERIFY(std::all_of(back.begin(), back.end(), [](BYTE b) { return b == 0; }));
    bench.device().clearLog();
    // Slot 11 is past the last slot, 10; both calls fail before any frame.
    QVERIFY(!bench.driver.IsMacroSlotFree(11));
    QVERIFY(!bench.driver.ReadMacroBlock(&back, 11, true));
    QVERIFY(bench.frames().isEmpty());

    // The list area: slot 2 at 0x12000.
    QVERIFY(bench.driver.WriteMacroBlock(2, block, true));
    // List slot 2 lies at 0x12000.
    QCOMPARE(bench.mouse->memory(0x12000, 8), bytesOf(block.data(), 8));
}

void TestTovikTransport::macroLongerThanItsSlotIsRefused()
{
    TovikBench<> bench;
    QVERIFY(bench.open());
    TovikMacroBlock block{};
    // One byte more than a 4096-byte slot.
    writeWord(block.data(), 4097);
    QVERIFY(!bench.driver.WriteMacroBlock(10, block, false));
    writeWord(block.data(), 0xFFFF);
    // 0xFFFF is refused in the list area too.
    QVERIFY(!bench.driver.WriteMacroBlock(0, block, true));
    QVERIFY(bench.frames().isEmpty());
    // Slot 10 ends at 0xC000; its last bytes are still erased, so nothing was written.
    QCOMPARE(bench.mouse->memory(0xC000 - 2, 2), QByteArray(2, char(0xFF)));
    // A block that fills its slot exactly goes out whole.
    writeWord(block.data(), 4096);
    // 4096 / 24 is 170 full chunks and 16 bytes, so 171 frames.
    QVERIFY(bench.driver.WriteMacroBlock(10, block, false));
    QCOMPARE(bench.frames().size(), 171); // 4096 bytes in chunks of 24
}

void TestTovikTransport::picturesRoundTrip()
{
    TovikBench<> bench;
    QVERIFY(bench.open());
    const QByteArray picture = pattern(384, 5);
    // 384 bytes in 24-byte chunks make 16 frames.
    QVERIFY(bench.driver.WritePicture(0, reinterpret_cast<const BYTE *>(picture.constData())));
    QCOMPARE(bench.frames().size(), 16);
    // Picture 0 lies at 0x22000.
    QCOMPARE(bench.mouse->memory(0x22000, 384), picture);
    QByteArray back(384, '\0');
    QVERIFY(bench.driver.ReadPicture(0, reinterpret_cast<BYTE *>(back.data())));
    QCOMPARE(back, picture);
    // A null destination is refused.
    QVERIFY(!bench.driver.ReadPicture(0, nullptr));
}

void TestTovikTransport::imageConversion()
{
    // 64 × 48 one-bit pixels are 3072 bits, 384 bytes.
    QImage image(64, 48, QImage::Format_Mono);
    // With every pixel at index 1 all bytes are zero, and with index 0 they are 0xFF, so index 0
    // is the lit pixel.
    image.fill(1);
    BYTE bytes[384];
    QVERIFY(USBDriverFalcon::ImageToByteArr(image, bytes, 384));
    QCOMPARE(bytesOf(bytes, 384), QByteArray(384, '\0'));
    image.fill(0);
    QVERIFY(USBDriverFalcon::ImageToByteArr(image, bytes, 384));
    QCOMPARE(bytesOf(bytes, 384), QByteArray(384, char(0xFF)));

    // One lit pixel at x 9, y 10: page 1, bit 2, in device column 14 (each group of eight
    // columns holds its pixels right to left: x = 8k + 7 - j).
    image.fill(1);
    image.setPixel(9, 10, 0);
    QVERIFY(USBDriverFalcon::ImageToByteArr(image, bytes, 384));
    QByteArray expected(384, '\0');
    // Page 1 starts at byte 64, one byte per column of 8 rows, so column 14 is byte 78 and row 10
    // is bit 2 of it.
    expected[64 + 14] = 0x04;
    QCOMPARE(bytesOf(bytes, 384).toHex(), expected.toHex());
    QImage back;
    // Converted back, only (9, 10) has index 0.
    QVERIFY(USBDriverFalcon::ByteArrToImage(&back, bytes, 384));
    QCOMPARE(back.size(), QSize(64, 48));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            QCOMPARE(back.pixelIndex(x, y), (x == 9 && y == 10) ? 0 : 1);

    // A picture of another size is refused and the bytes stay as they were.
    const QByteArray before = bytesOf(bytes, 384);
    // A 128 × 32 picture and a 383-byte buffer are both refused.
    QVERIFY(!USBDriverFalcon::ImageToByteArr(QImage(128, 32, QImage::Format_Mono), bytes, 384));
    QVERIFY(!USBDriverFalcon::ImageToByteArr(image, bytes, 383));
    QCOMPARE(bytesOf(bytes, 384), before);
    // 200 bytes do not make a whole picture.
    QVERIFY(!USBDriverFalcon::ByteArrToImage(&back, bytes, 200));
}

void TestTovikTransport::retriesFollowTheStatus_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("sends");
    QTest::addColumn<int>("reads");

    // Status 1 ends a command, 2 means read again without sending, and 0 means send again.
    QTest::newRow("done") << QList<int>{1} << true << 1 << 1;
    QTest::newRow("busy twice, then done") << QList<int>{2, 2, 1} << true << 1 << 3;
    QTest::newRow("failed once, then done") << QList<int>{0, 1} << true << 2 << 2;
    // A failed status is sent at most four times.
    QTest::newRow("always failed: four sends") << QList<int>{0} << false << 4 << 4;
    // Busy keeps polling up to 100 reads on one send.
    QTest::newRow("always busy: one send, 100 reads") << QList<int>{2} << false << 1 << 100;
    // Any other status stops after 25 reads.
    QTest::newRow("unknown status: one send, 25 reads") << QList<int>{7} << false << 1 << 25;
    // The two busy reads count towards the same 25.
    QTest::newRow("busy, then unknown") << QList<int>{2, 2, 9} << false << 1 << 25;
}

void TestTovikTransport::retriesFollowTheStatus()
{
    QFETCH(QList<int>, statuses);
    QFETCH(bool, result);
    QFETCH(int, sends);
    QFETCH(int, reads);

    TovikBench<ScriptedTovikMouse> bench;
    QVERIFY(bench.open());
    // Loaded after open, so opening's own replies do not use up the script.
    bench.mouse->statuses.assign(statuses.begin(), statuses.end());
    int mode = -1;
    QCOMPARE(bool(bench.driver.GetCurrentConfigure(&mode)), result);
    QCOMPARE(bench.frames().size(), sends);
    QCOMPARE(bench.reads(), reads);
    // Each read costs one 10 ms sleep.
    QCOMPARE(int(bench.clock->slept()), 10 * reads);
    // A failed query leaves mode at -1.
    if (!result)
        QCOMPARE(mode, -1);
}

void TestTovikTransport::memoryTransfersInChunks_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("reads");

    // 48 bytes at 0x880 make two full chunks.
    QTest::newRow("48 bytes") << 0x880 << 48 << QStringList{"a4 18 80 08", "a4 18 98 08"};
    // 50 bytes make two chunks of 24 and one of 2 at offset 0x30.
    QTest::newRow("50 bytes") << 0x10000 << 50 << QStringList{"a4 18 00 00", "a4 18 18 00", "a4 02 30 00"};
    // At 0x10000 a 6-byte read is accepted; the same length at 0x880 is refused in refusalsDoNoIo.
    QTest::newRow("6 bytes above 0x1000") << 0x10000 << 6 << QStringList{"a4 06 00 00"};
}

void TestTovikTransport::memoryTransfersInChunks()
{
    QFETCH(int, address);
    QFETCH(int, length);
    QFETCH(QStringList, reads);

    TovikBench<> bench;
    // The memory holds a known pattern at the address before the read.
    bench.mouse->setMemory(DWORD(address), pattern(length, 2));
    QVERIFY(bench.open());
    QByteArray out(length, '\0');
    QVERIFY(bench.driver.ReadEEPROM(DWORD(address), length, reinterpret_cast<BYTE *>(out.data())));
    QCOMPARE(out, pattern(length, 2));
    QStringList heads;
    // Characters 6 to 16 of each frame: the command byte, the chunk length and the two low address
    // bytes.
    for (const QString &frame : bench.frames())
        heads << frame.mid(6, 11);
    QCOMPARE(heads, reads);

    bench.device().clearLog();
    // A second pattern, so the check cannot pass on the earlier contents; writes use the same
    // chunks as reads.
    QVERIFY(bench.driver.WriteEEPROM(DWORD(address), length, reinterpret_cast<const BYTE *>(pattern(length, 4).constData())));
    QCOMPARE(bench.frames().size(), reads.size());
    QCOMPARE(bench.mouse->memory(DWORD(address), length), pattern(length, 4));
}

void TestTovikTransport::refusalsDoNoIo_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("read 6 bytes below 0x1000") << "read6";
    QTest::newRow("write 6 bytes below 0x1000") << "write6";
    QTest::newRow("read 0 bytes") << "read0";
    QTest::newRow("read into null") << "readNull";
    QTest::newRow("accessor in mode 2") << "mode2";
    QTest::newRow("key number 12") << "key12";
    QTest::newRow("parameter index 8") << "parameter8";
    QTest::newRow("null out-argument") << "nullOut";
    QTest::newRow("frame of 31 bytes") << "frame31";
    QTest::newRow("raw frame of 32 bytes") << "raw32";
    QTest::newRow("reply of 33 bytes") << "reply33";
    QTest::newRow("mode area of 28 bytes") << "area28";
    QTest::newRow("colour matrix of 4 entries") << "colours4";
}

void TestTovikTransport::refusalsDoNoIo()
{
    QFETCH(QString, call);
    TovikBench<> bench;
    QVERIFY(bench.open());
    BYTE bytes[64] = {};
    DWORD colours[4] = {};
    USBDriverFalcon &d = bench.driver;
    // Each entry breaks one rule: 6 bytes below 0x1000, a zero length, a null buffer, mode 2, key
    // 12, parameter index 8, a null out-argument, a wrong frame or reply size, a 28-byte mode
    // area, four colours.
    const std::map<QString, std::function<BOOL()>> calls = {
        {"read6", [&] { return d.ReadEEPROM(0x880, 6, bytes); }},
        {"write6", [&] { return d.WriteEEPROM(0x880, 6, bytes); }},
        {"read0", [&] { return d.ReadEEPROM(0x10000, 0, bytes); }},
        {"readNull", [&] { return d.ReadEEPROM(0x10000, 4, nullptr); }},
        {"mode2", [&] { return d.SetLightMode(1, 2); }},
        {"key12", [&] { DWORD c; return d.GetKeyCode(12, &c, 1); }},
        {"parameter8", [&] { return d.SetParameterByte(8, 1, 1); }},
        {"nullOut", [&] { return d.GetFwVersion(nullptr); }},
        {"frame31", [&] { return d.SendFrame(bytes, 31); }},
        {"raw32", [&] { return d.SendRawFrame(bytes, 32); }},
        {"reply33", [&] { return d.ReadReply(bytes, 33); }},
        {"area28", [&] { return d.ReadModeArea(bytes, 28, 1); }},
        {"colours4", [&] { return d.SetLedColorMatrixAll(colours, 4, 1); }},
    };
    QVERIFY(!calls.at(call)());
    // The device log stays empty: every refusal comes before any report.
    QVERIFY(bench.device().log().isEmpty());
}

void TestTovikTransport::receiverRelaysEveryCommand()
{
    // Type 17 behind its receiver.
    TovikBench<> bench(17, true);
    QVERIFY(bench.open());
    TovikProfileRecord record = prepareTovikProfileRecord();
    QVERIFY(bench.driver.GetProfileData(&record));
    QCOMPARE(bytesOf(record.data() + 16, 44), bench.mouse->keyTable(1));
    QCOMPARE(bytesOf(record.data() + 60, 68), bench.mouse->settingsBlock(1));
    // Every frame through the receiver starts ba a5.
    for (const QString &sent : bench.frames())
        QVERIFY2(sent.startsWith("ba a5 "), qPrintable(sent));
    // The mouse got one relayed request for each frame the host sent.
    QCOMPARE(bench.mouse->relayedRequests().size(), bench.frames().size());

    // The receiver reads the paired mouse's product id.
    BYTE low = 0;
    BYTE high = 0;
    QVERIFY(bench.driver.GetMousePid(&low, &high));
    // The id returned is the paired mouse's, not the receiver's.
    QCOMPARE(high * 256 + low, 0x4138);

    // A write takes the trip over the air and the mouse's write time: two polls.
    bench.clock->resetSlept();
    QVERIFY(bench.driver.SetReportInterval(2, 1));
    // Two 10 ms polls.
    QCOMPARE(int(bench.clock->slept()), 20);
    QCOMPARE(bench.mouse->memory(0x880, 4).toHex(' '), QByteArray("02 00 00 00"));
}

void TestTovikTransport::receiverPairingFrames()
{
    // The receiver's own commands go as raw frames; each answer is a 2-byte reply.
    TovikBench<> bench(9, true);
    QVERIFY(bench.open());
    // Sends a raw frame, waits 50 ms on the virtual clock and reads a 2-byte reply; false if
    // either step fails.
    auto send = [&](const char *hex, BYTE *reply) {
        const QByteArray request = hexBytes(hex);
        if (!bench.driver.SendRawFrame(reinterpret_cast<const BYTE *>(request.constData()), request.size()))
            return false;
        Clock::instance().sleep(50);
        return bool(bench.driver.ReadReply(reply, 2));
    };
    BYTE reply[2] = {};
    QVERIFY(send("a0 81", reply));
    QCOMPARE(int(reply[0]), 1);
    QVERIFY(send("a1 8f 44 33 22 11", reply));
    QCOMPARE(int(reply[0]), 1);
    const auto other = std::make_shared<VirtualTovikMouse>(9);
    // Another mouse is offered; the next a7 answers 01 01 and the one after 01 00.
    bench.receiver->offerForPairing(other, 2);
    QVERIFY(send("a7", reply));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(reply), 2).toHex(' '), QByteArray("01 01"));
    QVERIFY(send("a7", reply));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(reply), 2).toHex(' '), QByteArray("01 00"));
    // Raw frames go out with only ba in front of the request, no second head byte, padded to 32.
    QCOMPARE(bench.frames(), frames({"ba a0 81", "ba a1 8f 44 33 22 11", "ba a7", "ba a7"}));
    QCOMPARE(bench.receiver->pairedMouse(), other);
    // The bytes 44 33 22 11 of the a1 request become the pairing address.
    QCOMPARE(bench.receiver->pairingAddress().toHex(' '), QByteArray("44 33 22 11"));
}

void TestTovikTransport::openingFollowsTheConnectionMode_data()
{
    QTest::addColumn<bool>("plugReceiver");
    QTest::addColumn<bool>("plugMouse");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("wired");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("marker");

    // Mode 0 opens the cable identity, and the first frame's second byte is ff.
    QTest::newRow("cable") << false << true << 0 << "VID_3A5C&PID_4137" << "VID_3A5C&PID_180a" << true << "ff";
    // Mode 1 opens the receiver although its id is written in lower case; frames carry a5.
    QTest::newRow("receiver, lower-case id") << true << false << 1 << "VID_3A5C&PID_4137" << "VID_3A5C&PID_180a" << true
                                             << "a5";
    // Each mode looks only for its own identity, so the other device being plugged is not enough.
    QTest::newRow("cable asked, only the receiver there") << true << false << 0 << "VID_3A5C&PID_4137"
                                                          << "VID_3A5C&PID_180a" << false << "";
    QTest::newRow("receiver asked, only the mouse there") << false << true << 1 << "VID_3A5C&PID_4137"
                                                          << "VID_3A5C&PID_180a" << false << "";
    // No identity strings: nothing is found.
    QTest::newRow("no identity given") << false << true << 0 << "" << "" << false << "";
    // Mode 2 is neither, so the open fails with both devices plugged.
    QTest::newRow("unknown connection mode") << true << true << 2 << "VID_3A5C&PID_4137" << "VID_3A5C&PID_180a" << false
                                             << "";
}

void TestTovikTransport::openingFollowsTheConnectionMode()
{
    QFETCH(bool, plugReceiver);
    QFETCH(bool, plugMouse);
    QFETCH(int, mode);
    QFETCH(QString, wired);
    QFETCH(QString, receiver);
    QFETCH(bool, opens);
    QFETCH(QString, marker);

    VirtualBench bench;
    auto mouse = std::make_shared<VirtualTovikMouse>(16);
    std::shared_ptr<VirtualTovikReceiver> dongle;
    if (plugMouse)
        bench.backend.plug(mouse);
    if (plugReceiver)
        dongle = bench.backend.plugNew<VirtualTovikReceiver>(16, mouse);
    USBDriverFalcon driver;
    driver.SetWiredWirelessString(wired, receiver);
    driver.setConnectionMode(mode);
    QCOMPARE(bool(driver.FindHIDDevice()), opens);
    int current = -1;
    // GetCurrentConfigure succeeds exactly when the open did.
    QCOMPARE(bool(driver.GetCurrentConfigure(&current)), opens);
    if (!opens)
        return;
    QCOMPARE(current, 1);
    VirtualDevice &device = dongle ? static_cast<VirtualDevice &>(*dongle) : *mouse;
    // Characters 3 and 4 of the first frame are its second byte.
    QCOMPARE(hexReports(device, VirtualReportKind::Output).first().mid(3, 2), marker);
}

void TestTovikTransport::missingLibraryFailsTheOpen_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("modulesLeft");

    // With the whole library missing the open fails and no module stays loaded.
    QTest::newRow("library missing") << false << QStringList() << false << 0;
    // A missing GetInputReport or OpenHidDevice fails the open, but the module stays loaded until
    // UnInitDevice.
    QTest::newRow("no GetInputReport") << true << QStringList{"GetInputReport"} << false << 1;
    QTest::newRow("no OpenHidDevice") << true << QStringList{"OpenHidDevice"} << false << 1;
    // A missing FindHidDevice does not stop the open.
    QTest::newRow("no FindHidDevice is fine") << true << QStringList{"FindHidDevice"} << true << 1;
}

void TestTovikTransport::missingLibraryFailsTheOpen()
{
    QFETCH(bool, present);
    QFETCH(QStringList, missing);
    QFETCH(bool, opens);
    QFETCH(int, modulesLeft);

    TovikBench<> bench;
    HidParse::setLibraryForTesting(present, missing);
    const bool opened = bench.driver.FindHIDDevice();
    // Restored straight after the call, before any check can fail, so later tests see the whole
    // library.
    HidParse::setLibraryForTesting(true);
    QCOMPARE(opened, opens);
    QCOMPARE(HidParse::loadedModuleCount(), modulesLeft);
    bench.driver.UnInitDevice();
    // UnInitDevice releases the module and any handle.
    QCOMPARE(HidParse::loadedModuleCount(), 0);
    QCOMPARE(bench.backend.openHandleCount(), 0);
}

void TestTovikTransport::closingTwiceReleasesOnce()
{
    TovikBench<> bench;
    QVERIFY(bench.open());
    // A second open closes the first, leaving one handle and one module.
    QVERIFY(bench.open()); // opening again closes first
    QCOMPARE(bench.backend.openHandleCount(), 1);
    QCOMPARE(HidParse::loadedModuleCount(), 1);
    bench.driver.UnInitDevice();
    // The second UnInitDevice releases nothing more; both counts stay at 0.
    bench.driver.UnInitDevice();
    QCOMPARE(bench.backend.openHandleCount(), 0);
    QCOMPARE(HidParse::loadedModuleCount(), 0);
    // After closing, the handle is InvalidHidHandle and commands fail.
    QCOMPARE(bench.driver.deviceHandle(), InvalidHidHandle);
    int mode = 0;
    QVERIFY(!bench.driver.GetCurrentConfigure(&mode));

    // A failed open leaves 0, and every frame is refused.
    bench.backend.unplugAll();
    // With nothing plugged the open fails and the handle is 0, not InvalidHidHandle; SendFrame
    // then refuses even a 1-byte frame.
    QVERIFY(!bench.driver.FindHIDDevice());
    QCOMPARE(bench.driver.deviceHandle(), HidHandle(0));
    const BYTE request[1] = {0xA7};
    QVERIFY(!bench.driver.SendFrame(request, 1));
}

void TestTovikTransport::mouseLeavingMidTransferKeepsEarlierChunks()
{
    TovikBench<> bench;
    bench.mouse->setMemory(0x10000, pattern(72, 6));
    QVERIFY(bench.open());
    // The first two chunks each take one send and one read; the mouse is gone at the fifth transfer.
    bench.mouse->setFault(VirtualFault::DisappearMidTransfer, 1, 4);
    // Zeroed, so the chunk that never arrives shows as zeros.
    QByteArray out(72, '\0');
    QVERIFY(!bench.driver.ReadEEPROM(0x10000, 72, reinterpret_cast<BYTE *>(out.data())));
    // 72 bytes are three chunks; the first two arrive before the mouse leaves and stay in the
    // buffer, and the third is never written.
    QCOMPARE(out.left(48), pattern(72, 6).left(48));
    QCOMPARE(out.mid(48), QByteArray(24, '\0'));
}

QTEST_GUILESS_MAIN(TestTovikTransport)
#include "tst_TovikTransport.moc"
