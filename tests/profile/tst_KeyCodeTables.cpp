/*
 * Checks the key-code lookups in both directions over hidUsageToVkTable, the names
 * VKCodeTransToString gives from keyNameTable, and virtualKeyToDeviceUsage. While a MessageCapture
 * is alive, Qt message output goes into g_messages, so a test can assert that a lookup logged one
 * exact line or nothing. Each data-driven slot reads the rows of its matching _data function
 * through QFETCH.
 */
#include "profile/KeyCodeTables.h"

#include <QSet>
#include <QtTest>

namespace {
// Filled by captureMessage and cleared by each MessageCapture constructor, so it holds only the
// messages logged since the latest capture began. It is global because a QtMessageHandler is a
// plain function pointer with no user data.
QStringList g_messages;

// Ignores the message type and context and keeps only the text, so tests compare against the bare
// logged string.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// Captures qDebug output while alive.
class MessageCapture
{
public:
    MessageCapture()
    {
        g_messages.clear();
        // qInstallMessageHandler returns the handler it replaces, which the destructor puts back
        // so output after the test prints normally again.
        m_previous = qInstallMessageHandler(captureMessage);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }

private:
    // Handler that was active before this capture; restoring nullptr brings back Qt's default
    // handler.
    QtMessageHandler m_previous = nullptr;
};
} // namespace

class TestKeyCodeTables : public QObject
{
    Q_OBJECT

private slots:
    void hidUsageLookups_data();
    void hidUsageLookups();
    void everyVirtualKeyRoundTrips();
    void tableCoverage();
    void keyNames_data();
    void keyNames();
    void unnamedCodeIsLogged();
    void namesCoverHidTable();
    void deviceUsage_data();
    void deviceUsage();
    void deviceUsageAgreesWithHidTable();
};

void TestKeyCodeTables::hidUsageLookups_data()
{
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<bool>("forward"); // usage -> key, else key -> usage
    // In forward rows a virtualKey of 0 means the usage has no key (228, 50, 104, 260). In reverse
    // rows a usage of 0 means the key has no usage (163, 321).
    QTest::newRow("keypad enter") << 88 << 13 << true;
    QTest::newRow("enter wins the shared 13") << 40 << 13 << false;
    QTest::newRow("left button") << 240 << 1 << true;
    QTest::newRow("middle button") << 242 << 4 << false;
    QTest::newRow("right ctrl absent") << 228 << 0 << true;
    QTest::newRow("right ctrl key absent") << 0 << 163 << false;
    QTest::newRow("usage 50 absent") << 50 << 0 << true;
    QTest::newRow("F13 absent") << 104 << 0 << true;
    // 256 + 4 = 260 is past one byte. The lookup must give 0 even though its low byte, 4, maps to
    // A (65), so the usage is not truncated to a byte.
    QTest::newRow("above a byte") << 256 + 4 << 0 << true;
    QTest::newRow("key above a byte") << 0 << 256 + 65 << false;
    QTest::newRow("A") << 4 << 65 << true;
    QTest::newRow("Z") << 29 << 90 << true;
    QTest::newRow("0") << 39 << 48 << true;
    QTest::newRow("F12") << 69 << 123 << false;
    QTest::newRow("left win") << 227 << 91 << false;
    QTest::newRow("keypad .") << 99 << 110 << true;
}

void TestKeyCodeTables::hidUsageLookups()
{
    QFETCH(int, usage);
    QFETCH(int, virtualKey);
    QFETCH(bool, forward);
    if (forward)
        QCOMPARE(hidUsageToVirtualKey(usage), virtualKey);
    else
        QCOMPARE(virtualKeyToHidUsage(virtualKey), usage);
}

void TestKeyCodeTables::everyVirtualKeyRoundTrips()
{
    // Every pair must come back unchanged in both directions. Keypad Enter is the one exception,
    // because the reverse lookup finds the earlier pair for key 13.
    for (const HidUsageVkPair &pair : hidUsageToVkTable) {
        QCOMPARE(hidUsageToVirtualKey(pair.usage), int(pair.virtualKey));
        if (pair.usage == 88) {
            // Keypad Enter shares 13 with Enter, which comes first.
            QCOMPARE(virtualKeyToHidUsage(pair.virtualKey), 40);
            continue;
        }
        QCOMPARE(virtualKeyToHidUsage(pair.virtualKey), int(pair.usage));
    }
}

void TestKeyCodeTables::tableCoverage()
{
    QSet<int> usages;
    for (const HidUsageVkPair &pair : hidUsageToVkTable) {
        // Zero is what both lookups return for "absent", so no pair may use it as a real usage or
        // key.
        QVERIFY(pair.usage != 0 && pair.virtualKey != 0);
        usages.insert(pair.usage);
    }
    // 102 = 95 keyboard usages (96 values in 4..99, less 50) plus the 7 listed modifiers and
    // buttons. Together with the two checks below, the set holds exactly those usages and no
    // others.
    QCOMPARE(usages.size(), 102);
    // Contiguous keyboard usages 4..99 except 50, then modifiers and mouse buttons.
    for (int usage = 4; usage <= 99; ++usage)
        QCOMPARE(usages.contains(usage), usage != 50);
    for (int usage : {224, 225, 226, 227, 240, 241, 242})
        QVERIFY(usages.contains(usage));
}

void TestKeyCodeTables::keyNames_data()
{
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<QString>("name");
    QTest::newRow("pipe") << 220 << "|";
    QTest::newRow("tilde") << 192 << "~";
    QTest::newRow("A") << 65 << "A";
    QTest::newRow("Z") << 90 << "Z";
    QTest::newRow("5") << 53 << "5";
    QTest::newRow("F12") << 123 << "F12";
    QTest::newRow("NUM 0") << 96 << "NUM 0";
    QTest::newRow("NUM 9") << 105 << "NUM 9";
    QTest::newRow("NUM Enter") << 108 << "NUM Enter";
    // Some names are shortened, e.g. Num Lock (144) is "NUM" and Caps Lock (20) is "Cap".
    QTest::newRow("Num Lock") << 144 << "NUM";
    QTest::newRow("Caps") << 20 << "Cap";
    QTest::newRow("print") << 42 << "Print";
    QTest::newRow("R_Win") << 92 << "R_Win";
    QTest::newRow("page down") << 34 << "Page Down";
    QTest::newRow("up") << 38 << "UP";
    QTest::newRow("right button") << 2 << "Right Button";
    QTest::newRow("middle button") << 4 << "Middle Button";
    QTest::newRow("question") << 191 << "?";
    QTest::newRow("quote") << 222 << "'";
}

void TestKeyCodeTables::keyNames()
{
    QFETCH(int, virtualKey);
    QFETCH(QString, name);
    // The capture starts before the call so anything the lookup logs lands in g_messages; a named
    // code must log nothing.
    MessageCapture capture;
    QCOMPARE(VKCodeTransToString(virtualKey), name);
    QVERIFY(g_messages.isEmpty());
}

void TestKeyCodeTables::unnamedCodeIsLogged()
{
    {
        MessageCapture capture;
        // 44 has no entry in keyNameTable, so the result is an empty string and exactly one line
        // naming the code is logged.
        QCOMPARE(VKCodeTransToString(44), QString());
        QCOMPARE(g_messages, QStringList{QStringLiteral("VKCodeTransToString 44")});
    }
    {
        MessageCapture capture;
        // Code 0 also gives an empty string but logs nothing, so zero is handled as "no key"
        // rather than as an unnamed code.
        QCOMPARE(VKCodeTransToString(0), QString());
        QVERIFY(g_messages.isEmpty());
    }
}

void TestKeyCodeTables::namesCoverHidTable()
{
    // Every name is unique per code, and every key of the usage table has one, except Print
    // Screen (44): the name "Print" belongs to 42.
    QSet<int> codes;
    for (const KeyNameEntry &entry : keyNameTable) {
        // A code seen twice would mean two names for one key.
        QVERIFY(!codes.contains(entry.virtualKey));
        codes.insert(entry.virtualKey);
        // Each name must be a non-null, non-empty C string.
        QVERIFY(entry.name && *entry.name);
    }
    // The name table has 106 distinct codes.
    QCOMPARE(codes.size(), 106);
    for (const HidUsageVkPair &pair : hidUsageToVkTable)
        QCOMPARE(codes.contains(pair.virtualKey), pair.virtualKey != 44);
}

void TestKeyCodeTables::deviceUsage_data()
{
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<int>("usage");
    // Right Ctrl (0xA3) and the right-hand modifiers have device usages even though the HID table
    // lacks them. Right Ctrl and the left button both give 0xF0, and right Shift and the right
    // button both give 0xF1.
    QTest::newRow("escape") << 0x1B << 0x29;
    QTest::newRow("enter before keypad enter") << 0x0D << 0x28;
    QTest::newRow("right ctrl") << 0xA3 << 0xF0;
    QTest::newRow("right shift") << 0xA1 << 0xF1;
    QTest::newRow("right alt") << 0xA5 << 0xE6;
    QTest::newRow("right win") << 0x5C << 0xE7;
    QTest::newRow("menu") << 0x5D << 0x65;
    QTest::newRow("left button") << 0x01 << 0xF0;
    QTest::newRow("right button") << 0x02 << 0xF1;
    QTest::newRow("middle button") << 0x04 << 0xF2;
    QTest::newRow("print screen") << 0x2C << 0x46;
    QTest::newRow("keypad 0") << 0x60 << 0x62;
    // 0x07 is not mapped and gives 0. 0x141 (256 + 65) is past a byte and gives 0 rather than the
    // usage for A.
    QTest::newRow("unknown") << 0x07 << 0;
    QTest::newRow("above a byte") << 0x141 << 0;
}

void TestKeyCodeTables::deviceUsage()
{
    QFETCH(int, virtualKey);
    QFETCH(int, usage);
    QCOMPARE(virtualKeyToDeviceUsage(virtualKey), usage);
}

void TestKeyCodeTables::deviceUsageAgreesWithHidTable()
{
    // Both tables follow the keyboard usage page, so they agree on every key they share.
    for (const HidUsageVkPair &pair : hidUsageToVkTable)
        QCOMPARE(virtualKeyToDeviceUsage(pair.virtualKey), virtualKeyToHidUsage(pair.virtualKey));
}

QTEST_GUILESS_MAIN(TestKeyCodeTables)
#include "tst_KeyCodeTables.moc"
