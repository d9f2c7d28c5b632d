#include "platform/keys/VirtualKeys.h"

#include <QtTest>

// Keysyms as X11 and Wayland deliver them in QKeyEvent::nativeVirtualKey.
namespace Keysym {
constexpr quint32 None = 0;
constexpr quint32 ShiftL = 0xFFE1, ShiftR = 0xFFE2, ControlL = 0xFFE3, ControlR = 0xFFE4;
constexpr quint32 AltL = 0xFFE9, AltR = 0xFFEA, SuperL = 0xFFEB, SuperR = 0xFFEC;
constexpr quint32 Level3Shift = 0xFE03;
constexpr quint32 A = 0x61, Exclam = 0x21, KP7 = 0xFFB7, KPDecimal = 0xFFAE, KPEnter = 0xFF8D;
} // namespace Keysym

class TestVirtualKeys : public QObject
{
    Q_OBJECT

private slots:
    void translatesAsWindowsReports_data();
    void translatesAsWindowsReports();
};

void TestVirtualKeys::translatesAsWindowsReports_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<int>("generic");
    QTest::addColumn<int>("sided");

    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    const int shift = Qt::ShiftModifier;
    // Modifiers: the generic code for the key-down message, the side for the recorder.
    QTest::newRow("left shift") << int(Qt::Key_Shift) << shift << Keysym::ShiftL << 16 << 0xA0;
    QTest::newRow("right shift") << int(Qt::Key_Shift) << shift << Keysym::ShiftR << 16 << 0xA1;
    QTest::newRow("left ctrl") << int(Qt::Key_Control) << none << Keysym::ControlL << 17 << 0xA2;
    QTest::newRow("right ctrl") << int(Qt::Key_Control) << none << Keysym::ControlR << 17 << 163;
    QTest::newRow("left alt") << int(Qt::Key_Alt) << none << Keysym::AltL << 18 << 0xA4;
    QTest::newRow("right alt") << int(Qt::Key_Alt) << none << Keysym::AltR << 18 << 0xA5;
    QTest::newRow("altgr") << int(Qt::Key_AltGr) << none << Keysym::Level3Shift << 18 << 0xA5;
    QTest::newRow("ctrl without keysym is left") << int(Qt::Key_Control) << none << Keysym::None
                                                 << 17 << 0xA2;
    QTest::newRow("left windows key") << int(Qt::Key_Super_L) << none << Keysym::SuperL << 91 << 91;
    QTest::newRow("right windows key") << int(Qt::Key_Super_R) << none << Keysym::SuperR << 92
                                       << 92;
    QTest::newRow("windows key as meta, right") << int(Qt::Key_Meta) << none << Keysym::SuperR
                                                << 92 << 92;
    QTest::newRow("windows key as meta, no keysym") << int(Qt::Key_Meta) << none << Keysym::None
                                                    << 91 << 91;
    // Layout keys: the key, not the character.
    QTest::newRow("letter") << int(Qt::Key_A) << none << Keysym::A << 65 << 65;
    QTest::newRow("shift+1 is the 1 key") << int(Qt::Key_Exclam) << shift << Keysym::Exclam << 49
                                          << 49;
    QTest::newRow("shift+= is the = key") << int(Qt::Key_Plus) << shift << Keysym::None << 187
                                          << 187;
    QTest::newRow("F12") << int(Qt::Key_F12) << none << Keysym::None << 123 << 123;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << none << Keysym::None << 0x21 << 0x21;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << Keysym::None << 27 << 27;
    // Keypad.
    QTest::newRow("keypad 7") << int(Qt::Key_7) << keypad << Keysym::KP7 << 103 << 103;
    QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << Keysym::None << 96 << 96;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << keypad << Keysym::None << 111 << 111;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << Keysym::None << 106 << 106;
    QTest::newRow("keypad decimal") << int(Qt::Key_Period) << keypad << Keysym::KPDecimal << 110
                                    << 110;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << Keysym::KPEnter << 13 << 13;
    QTest::newRow("keypad 7 without num lock is Home") << int(Qt::Key_Home) << keypad
                                                       << Keysym::None << 36 << 36;
    QTest::newRow("main row 7 is not keypad") << int(Qt::Key_7) << none << Keysym::None << 55
                                              << 55;
    // Media keys keep their codes; the recorder decides to skip them.
    QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << none << Keysym::None << 175 << 175;
    QTest::newRow("play/pause") << int(Qt::Key_MediaTogglePlayPause) << none << Keysym::None
                                << 179 << 179;
    // No Windows code.
    QTest::newRow("umlaut") << int(Qt::Key_Adiaeresis) << none << Keysym::None << 0 << 0;
    QTest::newRow("unknown") << int(Qt::Key_unknown) << none << Keysym::None << 0 << 0;
}

void TestVirtualKeys::translatesAsWindowsReports()
{
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(quint32, keysym);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTEST(VirtualKeys::fromQtKey(qtKey, mods, keysym), "generic");
    QTEST(VirtualKeys::sidedFromQtKey(qtKey, mods, keysym), "sided");
}

QTEST_GUILESS_MAIN(TestVirtualKeys)
#include "tst_VirtualKeys.moc"
