// The one table of models: a row for every model type and none for anything else, and the
// product ids under which each model shows up on the cable, through its receiver and in
// firmware-update mode.
#include "platform/hid/MouseModelTable.h"
#include "profile/MouseType.h"

#include <QSet>
#include <QtTest>

using MouseModelTable::Family;
using MouseModelTable::Row;
using MouseModelTable::TovikLine;

// Lets the enums be used as QTest columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Family)
Q_DECLARE_METATYPE(TovikLine)

class TestMouseModelTable : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeHasExactlyOneRow();
    void productIdsNameTheirModel_data();
    void productIdsNameTheirModel();
    void productIdsAreUnambiguous();
    void familiesAndLines_data();
    void familiesAndLines();
};

void TestMouseModelTable::everyTypeHasExactlyOneRow()
{
    // Scans from one below MouseType_None to one past MouseType_Kestrel, so None and both outside
    // neighbours must have no row.
    for (int type = MouseType_None - 1; type <= MouseType_Kestrel + 1; ++type) {
        int rows = 0;
        for (const Row &row : MouseModelTable::Rows)
            rows += row.type == type ? 1 : 0;
        const int expected = type >= MouseType_Plover && type <= MouseType_Kestrel ? 1 : 0;
        QVERIFY2(rows == expected, qPrintable(QStringLiteral("type %1 has %2 rows").arg(type).arg(rows)));
        // byType must return nullptr exactly for the types that have no row.
        QCOMPARE(MouseModelTable::byType(type) != nullptr, expected == 1);
    }
}

// The product ids the device controller opens, with the model each one gives and whether it
// is the mouse's own cable or its receiver; a receiver's partner is its mouse on the cable.
void TestMouseModelTable::productIdsNameTheirModel_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("receiver");
    QTest::addColumn<int>("wiredPid");
    // A receiver row gives its mouse's cable pid as wiredPid; a cable row gives its own pid.
    QTest::newRow("falcon receiver") << 0x1804 << 9 << true << 0x4130;
    QTest::newRow("merlin receiver") << 0x180a << 16 << true << 0x4137;
    QTest::newRow("kestrel receiver") << 0x180b << 17 << true << 0x4138;
    QTest::newRow("petrel receiver") << 0x180c << 14 << true << 0x4139;
    QTest::newRow("gannet receiver") << 0x180d << 15 << true << 0x413a;
    QTest::newRow("ibis receiver") << 0x4133 << 10 << true << 0x4132;
    QTest::newRow("falcon") << 0x4130 << 9 << false << 0x4130;
    QTest::newRow("ibis") << 0x4132 << 10 << false << 0x4132;
    QTest::newRow("merlin") << 0x4137 << 16 << false << 0x4137;
    QTest::newRow("kestrel") << 0x4138 << 17 << false << 0x4138;
    QTest::newRow("petrel") << 0x4139 << 14 << false << 0x4139;
    QTest::newRow("gannet") << 0x413a << 15 << false << 0x413a;
    QTest::newRow("plover") << 0x4117 << 2 << false << 0x4117;
    QTest::newRow("wren") << 0x4219 << 3 << false << 0x4219;
    QTest::newRow("robin") << 0x421A << 4 << false << 0x421A;
    QTest::newRow("lark") << 0x421B << 5 << false << 0x421B;
    QTest::newRow("finch") << 0x421C << 6 << false << 0x421C;
    QTest::newRow("egret") << 0x4118 << 13 << false << 0x4118;
    QTest::newRow("osprey") << 0x4122 << 8 << false << 0x4122;
    QTest::newRow("crane") << 0x4123 << 7 << false << 0x4123;
    QTest::newRow("stork") << 0x4124 << 12 << false << 0x4124;
    QTest::newRow("heron") << 0x4126 << 11 << false << 0x4126;
}

void TestMouseModelTable::productIdsNameTheirModel()
{
    QFETCH(int, pid);
    QFETCH(int, type);
    QFETCH(bool, receiver);
    QFETCH(int, wiredPid);
    // The lookup takes a 16-bit id, so the int column is narrowed.
    const Row *row = MouseModelTable::byProductId(std::uint16_t(pid));
    QVERIFY(row);
    QCOMPARE(row->type, type);
    QCOMPARE(int(row->wiredPid), wiredPid);
    // Both receiver predicates must agree on every listed id.
    QCOMPARE(MouseModelTable::isReceiverPid(std::uint16_t(pid)), receiver);
    QCOMPARE(isWirelessReceiverPid(USHORT(pid)), receiver);
}

void TestMouseModelTable::productIdsAreUnambiguous()
{
    QSet<int> seen;
    for (const Row &row : MouseModelTable::Rows) {
        for (const int pid : {int(row.wiredPid), int(row.receiverPid)}) {
            // 0 marks an id a model does not have, such as the receiverPid of a mouse with no
            // receiver, so it is skipped.
            if (pid == 0)
                continue;
            QVERIFY2(!seen.contains(pid), qPrintable(QString::number(pid, 16)));
            seen.insert(pid);
        }
    }
    // Boot devices and ids of no model name none.
    for (const int pid : {0, 0x3000, 0x1022, 0x1809, 0x180E, 0x4131, 0x421D})
        QVERIFY(!MouseModelTable::byProductId(std::uint16_t(pid)));
}

void TestMouseModelTable::familiesAndLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Family>("family");
    QTest::addColumn<TovikLine>("line");
    QTest::addColumn<int>("bootPid");
    // Corvo rows have no boot pid (0), Varen rows use 0x1022 and Tovik rows use 0x3000.
    QTest::newRow("plover") << 2 << Family::Corvo << TovikLine::None << 0;
    QTest::newRow("finch") << 6 << Family::Corvo << TovikLine::None << 0;
    QTest::newRow("crane") << 7 << Family::Varen << TovikLine::None << 0x1022;
    QTest::newRow("egret") << 13 << Family::Varen << TovikLine::None << 0x1022;
    QTest::newRow("falcon") << 9 << Family::Tovik << TovikLine::Falcon << 0x3000;
    QTest::newRow("kestrel") << 17 << Family::Tovik << TovikLine::Falcon << 0x3000;
    QTest::newRow("ibis") << 10 << Family::Tovik << TovikLine::Ibis << 0x3000;
    QTest::newRow("petrel") << 14 << Family::Tovik << TovikLine::Ibis << 0x3000;
    QTest::newRow("gannet") << 15 << Family::Tovik << TovikLine::Ibis << 0x3000;
    QTest::newRow("merlin") << 16 << Family::Tovik << TovikLine::Merlin << 0x3000;
}

void TestMouseModelTable::familiesAndLines()
{
    QFETCH(int, type);
    QFETCH(Family, family);
    QFETCH(TovikLine, line);
    QFETCH(int, bootPid);
    const Row *row = MouseModelTable::byType(type);
    QVERIFY(row);
    QCOMPARE(row->family, family);
    QCOMPARE(row->line, line);
    QCOMPARE(int(row->bootPid), bootPid);
    // A row has a receiver pid if and only if its family is Tovik.
    QCOMPARE(int(row->receiverPid != 0), int(family == Family::Tovik));
}

QTEST_GUILESS_MAIN(TestMouseModelTable)
#include "tst_MouseModelTable.moc"
