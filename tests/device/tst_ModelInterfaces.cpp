/*
 * Checks the device interfaces that need no hardware: which family each mouse type number falls
 * in, that types outside every family get no manager, that the manager and transport base classes
 * answer success without I/O and leave out-arguments as given, and how the wide-string and HID
 * trace helpers turn raw bytes into text. The two bare subclasses override only what the tests
 * must supply, so every other call reaches the base-class version.
 */
#include "platform/hid/HidTrace.h"
#include "device/common/ModelManagerFactory.h"
#include "device/common/TovikUSBDriver.h"
#include "device/common/USBDriverManger.h"
#include "device/common/WideString.h"

#include <QtTest>

namespace {

// Overrides only FindHIDDevice, so the transport calls in transportBaseSucceedsWithoutIo run the
// base-class versions.
class BareTransport : public TovikUSBDriver
{
public:
    BOOL FindHIDDevice() override { return FALSE; }
};

// Keeps the driver it is handed and never opens anything, so the calls in
// managerBaseSucceedsWithoutIo run the base-class versions.
class BareManager : public USBDriverManger
{
public:
    TovikUSBDriver *transport = nullptr;
    void SetUSBDriver(TovikUSBDriver *driver) override { transport = driver; }
    BOOL OpenDevice() override { return FALSE; }
    void SetPidVid(USHORT, USHORT) override {}
};

} // namespace

class TestModelInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void familyByMouseType_data();
    void familyByMouseType();
    void noManagerOutsideTheModelRange();
    void managerBaseSucceedsWithoutIo();
    void transportBaseSucceedsWithoutIo();
    void wideBufferStopsAtItsFirstZero();
    void hexTraceFormats();
};

void TestModelInterfaces::familyByMouseType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("family");
    // One row per type from 0 to 18; both ends map to None, so the table also pins the edges of
    // the family ranges.
    const QList<QPair<int, ModelFamily>> rows = {
        {0, ModelFamily::None},   {1, ModelFamily::None},    {2, ModelFamily::Corvo},  {3, ModelFamily::Corvo},
        {4, ModelFamily::Corvo},  {5, ModelFamily::Corvo},   {6, ModelFamily::Corvo},  {7, ModelFamily::Varen},
        {8, ModelFamily::Varen},  {9, ModelFamily::Falcon},  {10, ModelFamily::Ibis},  {11, ModelFamily::Varen},
        {12, ModelFamily::Varen}, {13, ModelFamily::Varen},  {14, ModelFamily::Ibis},  {15, ModelFamily::Ibis},
        {16, ModelFamily::Merlin}, {17, ModelFamily::Falcon}, {18, ModelFamily::None},
    };
    for (const auto &row : rows)
        QTest::addRow("type %d", row.first) << row.first << int(row.second);
}

void TestModelInterfaces::familyByMouseType()
{
    QFETCH(int, type);
    QFETCH(int, family);
    QCOMPARE(int(modelManagerFamily(type)), family);
}

void TestModelInterfaces::noManagerOutsideTheModelRange()
{
    // Types 1 and 18 are None in the table above, so no manager is built for them or for
    // MouseType_None.
    QVERIFY(!createModelManager(MouseType(1)));
    QVERIFY(!createModelManager(MouseType(18)));
    QVERIFY(!createModelManager(MouseType_None));
}

void TestModelInterfaces::managerBaseSucceedsWithoutIo()
{
    BareManager manager;
    QCOMPARE(manager.GetOLEDScreenParameter(), 1);
    QCOMPARE(manager.GetOLEDScreenLightIntensity(), 1);
    QCOMPARE(manager.GetErrorCount(), 1);
    QVERIFY(manager.WriteImageToMouse(MouseType_Plover, QStringLiteral("1"), 0, 1));
    QVERIFY(manager.SetCPIList({400, 800}, {TRUE, FALSE}, 1));
    int value = 42;
    QVERIFY(manager.GetReportRate(&value, 1));
    QCOMPARE(value, 42); // nothing filled
    QVERIFY(manager.WriteProfileToMouse());
}

void TestModelInterfaces::transportBaseSucceedsWithoutIo()
{
    BareTransport transport;
    DWORD word = 7;
    BYTE byte = 9;
    // Both reads succeed and leave word at 7: the base class fills nothing.
    QVERIFY(transport.GetReportInterval(&word));
    QVERIFY(transport.GetLedColor(&word));
    QCOMPARE(word, DWORD(7));
    QVERIFY(transport.GetCurrentDpiLevel(&byte));
    QCOMPARE(int(byte), 9);
    QVERIFY(transport.ReadDeviceArea(&byte, 1, 0));
    QVERIFY(transport.WriteMacroBlocks({}));
}

void TestModelInterfaces::wideBufferStopsAtItsFirstZero()
{
    const char16_t text[] = {u'L', u'a', u'r', u'k', 0, u'x', u'y'};
    // sizeof text is 14 bytes, seven UTF-16 units; the conversion stops at the zero in the fifth
    // unit and never reaches "xy".
    QCOMPARE(wideBufferToString(text, int(sizeof text)), QStringLiteral("Lark"));
    QCOMPARE(wideBufferToString(text, 5), QStringLiteral("La")); // an odd byte is dropped
    QCOMPARE(wideBufferToString(text, 0), QString());
    QCOMPARE(wideBufferToString(nullptr, 8), QString());
}

void TestModelInterfaces::hexTraceFormats()
{
    const std::uint8_t bytes[] = {0x06, 0x81, 0x0A};
    // prefixedHex puts a space and 0x before each byte, while plainHex separates bytes with single
    // spaces; both use lower-case digits.
    QCOMPARE(HidTrace::prefixedHex(bytes, 3), QStringLiteral(" 0x06 0x81 0x0a"));
    QCOMPARE(HidTrace::plainHex(bytes, 3), QStringLiteral("06 81 0a"));
}

QTEST_GUILESS_MAIN(TestModelInterfaces)
#include "tst_ModelInterfaces.moc"
