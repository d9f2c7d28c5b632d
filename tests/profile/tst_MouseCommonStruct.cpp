/*
 * Pins the byte layout and the defaults of the mouse profile records, and checks that the records
 * survive queued signal delivery. byteLayout fixes sizes and offsets with sizeof/offsetof and then
 * reads the raw bytes of a button record. defaultButtons and defaultRecord check what default
 * construction fills in. zoneConversion checks how lightZoneToColorZone packs RGB into a COLORREF.
 * queuedSignalsCarryRecords registers the metatypes and emits the test object's own signals to a
 * receiver on a worker thread.
 */
#include "profile/MouseCommonStruct.h"
#include "profile/ProfileBuilders.h"

#include <QtTest>

#include <cstddef>
#include <cstring>

class TestMouseCommonStruct : public QObject
{
    Q_OBJECT

signals:
    // Declared on the test object itself so it can emit them across threads; a queued connection
    // copies each argument.
    void lightsChanged(const LightColorParam &param);
    void buttonsChanged(const MouseButtonParameterStruct &buttons);
    void buttonListChanged(const QList<MouseKeyStateAndString> &list);

private slots:
    void byteLayout();
    void defaultButtons();
    void defaultRecord();
    void zoneConversion_data();
    void zoneConversion();
    void queuedSignalsCarryRecords();
};

void TestMouseCommonStruct::byteLayout()
{
    // 5 bytes: kind, value and modifier at 0..2 and a 16-bit extra at 3..4, so there is no
    // padding.
    QCOMPARE(sizeof(MouseButtonParameter), std::size_t(5));
    QCOMPARE(offsetof(MouseButtonParameter, kind), std::size_t(0));
    QCOMPARE(offsetof(MouseButtonParameter, value), std::size_t(1));
    QCOMPARE(offsetof(MouseButtonParameter, modifier), std::size_t(2));
    QCOMPARE(offsetof(MouseButtonParameter, extra), std::size_t(3));
    // 70 = 14 buttons × 5 bytes.
    QCOMPARE(sizeof(MouseButtonParameterStruct), std::size_t(70));
    // 14 bytes = two 7-byte zones, wheel first and then logo. Within a zone, color starts at byte
    // 3, after three one-byte fields.
    QCOMPARE(sizeof(LightColorParam), std::size_t(14));
    QCOMPARE(offsetof(LightColorParam, wheel), std::size_t(0));
    QCOMPARE(offsetof(LightColorParam, logo), std::size_t(7));
    QCOMPARE(offsetof(LightColorZone, color), std::size_t(3));

    // Button n sits at bytes 5(n-1) .. 5n-1 of the record.
    MouseButtonParameterStruct buttons;
    // entry[6] is button 7, so it occupies bytes 30..34. The expected bytes are kind 2, value 0x41
    // and modifier 2.
    buttons.entry[6] = makeButtonKeyParameter(0x41, 2);
    buttons.entry[6].extra = 0x1234;
    unsigned char bytes[70];
    std::memcpy(bytes, &buttons, sizeof bytes);
    QCOMPARE(int(bytes[30]), 2);
    QCOMPARE(int(bytes[31]), 0x41);
    QCOMPARE(int(bytes[32]), 2);
    // extra is stored low byte first: 0x34 at byte 33 and 0x12 at byte 34.
    QCOMPARE(int(bytes[33] | bytes[34] << 8), 0x1234);
    // Bytes 35..36 begin the untouched button 8, which keeps its default of kind 1 and value 8.
    QCOMPARE(int(bytes[35]), 1);
    QCOMPARE(int(bytes[36]), 8);
}

void TestMouseCommonStruct::defaultButtons()
{
    // Default construction gives button n kind 1, value n, modifier 0 and extra 0.
    const MouseButtonParameterStruct buttons;
    for (int n = 1; n <= 14; ++n) {
        const MouseButtonParameter &p = buttons.entry[n - 1];
        QCOMPARE(int(p.kind), 1);
        QCOMPARE(int(p.value), n);
        QCOMPARE(int(p.modifier), 0);
        QCOMPARE(int(p.extra), 0);
    }
}

void TestMouseCommonStruct::defaultRecord()
{
    const MouseCommonStruct record;
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(int(record.dpi.value[i]), 0);
        QCOMPARE(int(record.dpi.enable[i]), 1);
    }
    // The braced list holds copies of both zones, so one loop checks each of them.
    for (const MCLightStruct &zone : {record.logoLight, record.wheelLight}) {
        QCOMPARE(int(zone.mode), 0);
        QCOMPARE(int(zone.brightness), 1);
        QCOMPARE(int(zone.speed), 1);
        QCOMPARE(int(zone.red), 0);
        QCOMPARE(int(zone.green), 0);
        QCOMPARE(int(zone.blue), 0);
    }
    QCOMPARE(int(record.oled.mode), 7);
    QCOMPARE(int(record.oled.brightness), 100);
    QCOMPARE(int(record.oled.number), 7);
    QCOMPARE(int(record.yaQiang.point), 0);
    QCOMPARE(int(record.yaQiang.number), 0);
    // Relies on MouseButtonParameter's operator== comparing with makeMouseKeyParameter(n).
    for (int n = 1; n <= 14; ++n)
        QVERIFY(record.buttons.entry[n - 1] == makeMouseKeyParameter(n));
    // The widest DPI fits its field.
    MouseCommonStruct copy = record;
    copy.dpi.value[6] = 16000;
    QCOMPARE(int(copy.dpi.value[6]), 16000);
}

void TestMouseCommonStruct::zoneConversion_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<uint>("color");
    // Red goes in the low byte, green in the next and blue in the third; e.g. 0x12, 0x34, 0x56
    // becomes 0x00563412.
    QTest::newRow("default blue") << 4 << 9 << 5 << 0 << 0 << 255 << 0x00FF0000u;
    QTest::newRow("red") << 1 << 3 << 2 << 255 << 0 << 0 << 0x000000FFu;
    QTest::newRow("mixed") << 2 << 10 << 1 << 0x12 << 0x34 << 0x56 << 0x00563412u;
    QTest::newRow("white") << 5 << 0 << 0 << 255 << 255 << 255 << 0x00FFFFFFu;
}

void TestMouseCommonStruct::zoneConversion()
{
    QFETCH(int, mode);
    QFETCH(int, brightness);
    QFETCH(int, speed);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(uint, color);
    const LightColorZone zone =
        lightZoneToColorZone(makeLightZoneParameter(mode, brightness, speed, red, green, blue));
    QCOMPARE(int(zone.mode), mode);
    QCOMPARE(int(zone.speed), speed);
    QCOMPARE(int(zone.brightness), brightness);
    QCOMPARE(uint(zone.color), color);
}

void TestMouseCommonStruct::queuedSignalsCarryRecords()
{
    // Queued connections copy arguments through the metatype system, so the types must be
    // registered; the three checks look them up by name.
    registerProfileMetaTypes();
    QVERIFY(QMetaType::type("LightColorParam") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("MouseButtonParameterStruct") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<MouseKeyStateAndString>") != QMetaType::UnknownType);

    // A receiver in another thread gets the records by queued connection, as the pages do.
    QThread worker;
    QObject receiver;
    // Lambdas connected with receiver as context run in the receiver's thread, so every delivery
    // crosses threads.
    receiver.moveToThread(&worker);
    LightColorParam gotLights{};
    MouseButtonParameterStruct gotButtons;
    QList<MouseKeyStateAndString> gotList;
    // Only the last lambda releases it; the main thread waits on it to know all three deliveries
    // have happened.
    QSemaphore delivered;
    connect(this, &TestMouseCommonStruct::lightsChanged, &receiver,
            [&](const LightColorParam &p) { gotLights = p; }, Qt::QueuedConnection);
    connect(this, &TestMouseCommonStruct::buttonsChanged, &receiver,
            [&](const MouseButtonParameterStruct &b) { gotButtons = b; }, Qt::QueuedConnection);
    connect(this, &TestMouseCommonStruct::buttonListChanged, &receiver,
            [&](const QList<MouseKeyStateAndString> &l) {
                gotList = l;
                delivered.release();
            },
            Qt::QueuedConnection);
    worker.start();

    LightColorParam lights{};
    // Falcon's (9) default light zone. The expected logo color 0x00FF0000 matches the "default
    // blue" conversion row.
    lights.logo = lightZoneToColorZone(getDefaultLightParameter(9));
    MouseButtonParameterStruct buttons;
    // entry[13] is the last of the 14 buttons.
    buttons.entry[13] = makeForbiddenKeyParameter();
    const QList<MouseKeyStateAndString> list = {{KeyStringState_Macro, QStringLiteral("宏一")}};
    emit lightsChanged(lights);
    emit buttonsChanged(buttons);
    emit buttonListChanged(list);
    // The list is sent last; queued events arrive in order.
    QVERIFY(delivered.tryAcquire(1, 5000));
    // The worker is stopped and joined before the got* values are read, so the lambdas' writes are
    // finished.
    worker.quit();
    worker.wait();

    QCOMPARE(gotLights.logo.color, COLORREF(0x00FF0000));
    QCOMPARE(int(gotButtons.entry[13].kind), int(ForbiddenKey));
    QCOMPARE(gotList.first().state, KeyStringState_Macro);
    QCOMPARE(gotList.first().text, QStringLiteral("宏一"));
}

QTEST_GUILESS_MAIN(TestMouseCommonStruct)
#include "tst_MouseCommonStruct.moc"
