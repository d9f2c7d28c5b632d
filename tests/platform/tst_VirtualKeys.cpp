/*
 * Checks that VirtualKeys::fromKey and VirtualKeys::sidedFromKey turn one Qt key event (Qt key,
 * modifiers, native scan code and X11/Wayland keysym) into the Windows virtual-key codes Windows
 * itself would report. The _data slot builds one row per case with both expected codes, and the
 * test slot passes the same four inputs to both functions. The generic code is the one a key-down
 * message carries, and the sided one tells left from right for modifiers. The rows show the
 * precedence: a known scan code decides the physical key, the keysym decides the side when there
 * is no place, and the Qt key is the fallback.
 */
#include "platform/keys/VirtualKeys.h"

#include <QtTest>

// Keysyms as X11 and Wayland deliver them in QKeyEvent::nativeVirtualKey.
namespace Keysym {
// A keysym of 0 is an event without one, so those rows depend only on the Qt key or the scan code.
constexpr quint32 None = 0;
// Left and right keysyms of each modifier, the only input that tells the side apart when the Qt
// key and the scan code do not.
constexpr quint32 ShiftL = 0xFFE1, ShiftR = 0xFFE2, ControlL = 0xFFE3, ControlR = 0xFFE4;
constexpr quint32 AltL = 0xFFE9, AltR = 0xFFEA, SuperL = 0xFFEB, SuperR = 0xFFEC;
constexpr quint32 Level3Shift = 0xFE03;
constexpr quint32 A = 0x61, Z = 0x7A, Slash = 0x2F, Exclam = 0x21, KP7 = 0xFFB7, KPDecimal = 0xFFAE, KPEnter = 0xFF8D;
} // namespace Keysym

// The native scan code of a key on X11 and Wayland: its Linux key code + 8.
constexpr quint32 Scan(quint32 linuxKeyCode)
{
    // Example: Linux key code 16 gives Scan(16) = 24, so a real place is never confused with
    // NoScan's 0.
    return linuxKeyCode + 8;
}

class TestVirtualKeys : public QObject
{
    Q_OBJECT

private slots:
    void translatesAsWindowsReports_data();
    void translatesAsWindowsReports();
};

void TestVirtualKeys::translatesAsWindowsReports_data()
{
    // The generic and sided columns hold the expected results of fromKey and sidedFromKey;
    // modifiers is stored as an int so each row streams plain integers.
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("generic");
    QTest::addColumn<int>("sided");

    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    const int shift = Qt::ShiftModifier;
    const quint32 NoScan = 0; // the offscreen platform and synthetic events
    // Modifiers: the generic code for the key-down message, the side for the recorder.
    QTest::newRow("left shift") << int(Qt::Key_Shift) << shift << Keysym::ShiftL << NoScan << 16 << 0xA0;
    // Both shifts share generic 16; only the sided code separates left 0xA0 from right 0xA1, and
    // without a scan code that side comes from the keysym.
    QTest::newRow("right shift") << int(Qt::Key_Shift) << shift << Keysym::ShiftR << NoScan << 16 << 0xA1;
    QTest::newRow("left ctrl") << int(Qt::Key_Control) << none << Keysym::ControlL << NoScan << 17 << 0xA2;
    // 163 is 0xA3, the right counterpart of 0xA2, written in decimal.
    QTest::newRow("right ctrl") << int(Qt::Key_Control) << none << Keysym::ControlR << NoScan << 17 << 163;
    QTest::newRow("left alt") << int(Qt::Key_Alt) << none << Keysym::AltL << NoScan << 18 << 0xA4;
    QTest::newRow("right alt") << int(Qt::Key_Alt) << none << Keysym::AltR << NoScan << 18 << 0xA5;
    // AltGr with its Level3Shift keysym counts as the right Alt: generic 18 and sided 0xA5, the
    // same as the right alt row.
    QTest::newRow("altgr") << int(Qt::Key_AltGr) << none << Keysym::Level3Shift << NoScan << 18 << 0xA5;
    // With neither keysym nor scan code the side is unknown and the left code is the fallback.
    QTest::newRow("ctrl without keysym is left") << int(Qt::Key_Control) << none << Keysym::None << NoScan
                                                 << 17 << 0xA2;
    QTest::newRow("left windows key") << int(Qt::Key_Super_L) << none << Keysym::SuperL << NoScan << 91 << 91;
    QTest::newRow("right windows key") << int(Qt::Key_Super_R) << none << Keysym::SuperR << NoScan << 92
                                       << 92;
    // Key_Meta follows the keysym's side, 92 for the right one, and falls back to the left 91 when
    // there is no keysym.
    QTest::newRow("windows key as meta, right") << int(Qt::Key_Meta) << none << Keysym::SuperR << NoScan
                                                << 92 << 92;
    QTest::newRow("windows key as meta, no keysym") << int(Qt::Key_Meta) << none << Keysym::None << NoScan
                                                    << 91 << 91;
    // Layout keys: the key, not the character.
    QTest::newRow("letter") << int(Qt::Key_A) << none << Keysym::A << NoScan << 65 << 65;
    // Shift does not change the code: the shifted character's Qt key maps back to the key it sits
    // on, 49 for the 1 key.
    QTest::newRow("shift+1 is the 1 key") << int(Qt::Key_Exclam) << shift << Keysym::Exclam << NoScan << 49
                                          << 49;
    QTest::newRow("shift+= is the = key") << int(Qt::Key_Plus) << shift << Keysym::None << NoScan << 187
                                          << 187;
    QTest::newRow("F12") << int(Qt::Key_F12) << none << Keysym::None << NoScan << 123 << 123;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << none << Keysym::None << NoScan << 0x21 << 0x21;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << Keysym::None << NoScan << 27 << 27;
    // Keypad.
    QTest::newRow("keypad 7") << int(Qt::Key_7) << keypad << Keysym::KP7 << NoScan << 103 << 103;
    QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << Keysym::None << NoScan << 96 << 96;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << keypad << Keysym::None << NoScan << 111 << 111;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << Keysym::None << NoScan << 106 << 106;
    QTest::newRow("keypad decimal") << int(Qt::Key_Period) << keypad << Keysym::KPDecimal << NoScan << 110
                                    << 110;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << Keysym::KPEnter << NoScan << 13 << 13;
    // Without Num Lock the keypad key arrives as Key_Home and the result follows that Qt key, 36.
    QTest::newRow("keypad 7 without num lock is Home") << int(Qt::Key_Home) << keypad
                                                       << Keysym::None << NoScan << 36 << 36;
    QTest::newRow("main row 7 is not keypad") << int(Qt::Key_7) << none << Keysym::None << NoScan << 55
                                              << 55;
    // Media keys keep their codes; the recorder decides to skip them.
    QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << none << Keysym::None << NoScan << 175 << 175;
    QTest::newRow("play/pause") << int(Qt::Key_MediaTogglePlayPause) << none << Keysym::None << NoScan
                                << 179 << 179;
    // The physical key where the platform gives its scan code (the Linux key code + 8): the
    // key at that place on a US keyboard, whatever the layout makes of it.
    QTest::newRow("German Shift+7 is the 7 key") << int(Qt::Key_Slash) << shift << Keysym::Slash << Scan(8)
                                                 << 0x37 << 0x37;
    // The scan code overrides Qt key and keysym: a German Z sits where the US Y does, so both
    // results are 0x59 and not the 0x5A of Z.
    QTest::newRow("German Z is the US Y key") << int(Qt::Key_Z) << none << Keysym::Z << Scan(21) << 0x59 << 0x59;
    QTest::newRow("French A is the US Q key") << int(Qt::Key_A) << none << Keysym::A << Scan(16) << 0x51 << 0x51;
    QTest::newRow("German umlaut key is the US ; key") << int(Qt::Key_Odiaeresis) << none << Keysym::None
                                                       << Scan(39) << 0xBA << 0xBA;
    QTest::newRow("ISO key beside left shift") << int(Qt::Key_Less) << none << Keysym::None << Scan(86) << 0xE2
                                               << 0xE2;
    // With a scan code the side comes from the place alone, even with no keysym.
    QTest::newRow("right shift by its place") << int(Qt::Key_Shift) << shift << Keysym::None << Scan(54) << 16
                                              << 0xA1;
    // The place wins over a keysym that says the other side: ControlL with the right-ctrl scan
    // code still gives sided 0xA3.
    QTest::newRow("right ctrl by its place") << int(Qt::Key_Control) << none << Keysym::ControlL << Scan(97)
                                             << 17 << 0xA3;
    QTest::newRow("AltGr by its place") << int(Qt::Key_AltGr) << none << Keysym::Level3Shift << Scan(100) << 18
                                        << 0xA5;
    QTest::newRow("windows key by its place") << int(Qt::Key_Meta) << none << Keysym::None << Scan(125) << 91
                                              << 91;
    QTest::newRow("keypad 7 with num lock") << int(Qt::Key_7) << keypad << Keysym::KP7 << Scan(71) << 103 << 103;
    // Scan(71) gives 103 with Key_7 but 36 with Key_Home, so at this place the Qt key still
    // chooses between digit and navigation code.
    QTest::newRow("keypad 7 without num lock, by its place") << int(Qt::Key_Home) << keypad << Keysym::None << Scan(71)
                                                       << 36 << 36;
    // The comma of a German keypad comes out as 110, the same code as the keypad decimal row.
    QTest::newRow("keypad comma of a German keypad") << int(Qt::Key_Comma) << keypad << Keysym::None << Scan(83)
                                                     << 110 << 110;
    QTest::newRow("keypad enter by its place") << int(Qt::Key_Enter) << keypad << Keysym::KPEnter << Scan(96)
                                               << 13 << 13;
    QTest::newRow("F12 by its place") << int(Qt::Key_F12) << none << Keysym::None << Scan(88) << 123 << 123;
    // A scan code the mapping does not know falls back to the Qt key, giving 65 as in the plain
    // letter row.
    QTest::newRow("unknown place: the Qt key") << int(Qt::Key_A) << none << Keysym::A << Scan(250) << 65 << 65;
    // No Windows code.
    QTest::newRow("umlaut") << int(Qt::Key_Adiaeresis) << none << Keysym::None << NoScan << 0 << 0;
    QTest::newRow("unknown") << int(Qt::Key_unknown) << none << Keysym::None << NoScan << 0 << 0;
}

void TestVirtualKeys::translatesAsWindowsReports()
{
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(quint32, keysym);
    QFETCH(quint32, scanCode);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // QTEST compares each call's result with the named column, so one row checks the generic and
    // the sided mapping of the same event.
    QTEST(VirtualKeys::fromKey(qtKey, mods, scanCode, keysym), "generic");
    QTEST(VirtualKeys::sidedFromKey(qtKey, mods, scanCode, keysym), "sided");
}

QTEST_GUILESS_MAIN(TestVirtualKeys)
#include "tst_VirtualKeys.moc"
