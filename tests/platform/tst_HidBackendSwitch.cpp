/*
 * Tests the process-wide HID backend choice. Hid::backend() builds a VirtualHidBackend holding the
 * devices named in the variable and does not re-read it later. ScopedHidBackend replaces the
 * backend for its scope and restores the previous one afterwards.
 */
#include "platform/hid/Hid.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/virtual/VirtualHidBackend.h"

#include <QtTest>

// The switch is read once per process, so this program starts with the variable set.
class TestHidBackendSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void variableNamesTheVirtualDevices();
    void variableIsReadOnce();
    void testBackendOverridesAndRestores();
};

void TestHidBackendSwitch::initTestCase()
{
    // Must run before any test calls Hid::backend(). Names are comma-separated with surrounding
    // spaces trimmed, as " lark " being found as "lark" shows.
    qputenv(Hid::VirtualDevicesVariable, " lark , falcon-bootloader ");
}

void TestHidBackendSwitch::variableNamesTheVirtualDevices()
{
    auto *backend = dynamic_cast<VirtualHidBackend *>(&Hid::backend());
    QVERIFY(backend);
    QCOMPARE(backend->pluggedDevices().size(), 2);
    QVERIFY(backend->device(QStringLiteral("lark")));
    QVERIFY(backend->device(QStringLiteral("falcon-bootloader")));
    // The two devices give three entries in enumerate().
    QCOMPARE(backend->enumerate().size(), 3);
}

void TestHidBackendSwitch::variableIsReadOnce()
{
    HidBackend *first = &Hid::backend();
    // Clearing the variable after the first call changes nothing.
    qputenv(Hid::VirtualDevicesVariable, "");
    QCOMPARE(&Hid::backend(), first);
}

void TestHidBackendSwitch::testBackendOverridesAndRestores()
{
    HidBackend *process = &Hid::backend();
    // A sysfs root that does not exist yields no device paths.
    HidrawBackend empty(QStringLiteral("/nonexistent-sysfs"));
    {
        ScopedHidBackend scope(&empty);
        QCOMPARE(&Hid::backend(), static_cast<HidBackend *>(&empty));
        QVERIFY(Hid::backend().enumeratePaths().isEmpty());
    }
    QCOMPARE(&Hid::backend(), process);
}

QTEST_GUILESS_MAIN(TestHidBackendSwitch)
#include "tst_HidBackendSwitch.moc"
