/*
 * Checks the legacy byte records that JsonHandle builds from a configuration file. These are the
 * built-in defaults for each mouse type, the default gun-shoot key-code table, and the reading and
 * writing of the "MouseDataOfGamingMode" record and the "MacroDataOfGamingMode" slots. Every test
 * that touches files first creates an AppDirFixture, writes raw bytes to the path that
 * currentConfigJsonFilePath gives for a type and config id, and calls JsonHandle. It then checks
 * both the bytes returned and what the file holds afterwards. Records are compared as hex, so a
 * failure prints exactly which bytes differ.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"

#include <QJsonDocument>
#include <QtTest>

// The default records are written out here in full for every model, while the code keeps one
// model's record plus the bytes in which the others differ: a mistyped byte in either shows.

namespace {

// Wraps a record's raw bytes so QCOMPARE can compare and print them; size must not exceed the
// record's buffer.
QByteArray bytesOf(const std::uint8_t *data, int size)
{
    return QByteArray(reinterpret_cast<const char *>(data), size);
}

// Parses a file back into an object; a file that is not JSON, or whose top level is not an object,
// gives an empty object.
QJsonObject objectOf(const QString &path)
{
    return QJsonDocument::fromJson(readRaw(path)).object();
}

// Serialises an object compactly so it can be handed to writeRaw as a file's whole content.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class TestJsonHandleLegacy : public QObject
{
    Q_OBJECT

private slots:
    void defaultGunShootRecords_data();
    void defaultGunShootRecords();
    void defaultRecords128_data();
    void defaultRecords128();
    void typesWithoutDefaultGetZeros_data();
    void typesWithoutDefaultGetZeros();
    void defaultKeyCodes();

    void gunShootFromUnparsableFileIsWrittenBack();
    void gunShootWithoutLegacyKeyLeavesFile();
    void gunShootBytesAreRead();
    void gunShootRoundTripKeepsOtherKeys();
    void record128Reading();

    void varenMacro_data();
    void varenMacro();
    void varenMacroRoundTrip();
    void tovikMacroBlock();
    void tovikMacroBlockHoldsAtMost1364Events();
};

// One row per mouse type that has a default gun-shoot record. Each hex string is seven 32-byte
// lines plus a 10-byte tail, 234 bytes in all, which the test checks against GunShootStruct::Size
// before comparing content.
void TestJsonHandleLegacy::defaultGunShootRecords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("type 7") << 7 << QByteArray::fromHex(
               "0380800000030502000400015a0283090a83090000ff00080909050805080909"
               "050801090909090000ff000902050805030108090801091e091e121b28438c00"
               "00000000000000000000121b28438c00000000000000000000000100f0000100"
               "f1000100f2000100f3000100f400070001000700020011000000000000000000"
               "0000000000000000000000000000000000000400010004000200ff0000ff6000"
               "ffff0000ff0000ffff0000ffff00ff1055aaff000000ff000000ffffff00ff00"
               "ff00ffffffffff1055aaff000000ff000000ffffff00ff00ff00ffffffffffff"
               "ffff0000000000000002");

    QTest::newRow("type 8") << 8 << QByteArray::fromHex(
               "0380800000030703000400015a0283090a83090000ff00080909050805080909"
               "050801090909090000ff000902050805030108090801091e091e10141e283ca0"
               "4000000000000000010010141e283ca0400000000000000001000100f0000100"
               "f1000100f2000100f3000100f400070001000700020011000000000021000800"
               "0300000000000000000000000000000000000400010004000200ff0000ff6000"
               "ffff0000ff0000ffff0000ffff00ff1055aaff000000ff000000ffffff00ff00"
               "ff00ffffffffff1055aaff000000ff000000ffffff00ff00ff00ffffffffffff"
               "ffff0000000000000002");

    QTest::newRow("type 11") << 11 << QByteArray::fromHex(
               "0380800000030702000400015a0285050a83040000ff00000900050805030108"
               "030801090909090000ff000900050805030108030801091e091e09121b242e37"
               "4500000000000000000009121b242e37450000000000000000000100f0000100"
               "f1000100f2000100f3000100f400070003000700020011000000000000000000"
               "0000000000000000000000000000000000000400010004000200ff0000ff6000"
               "ffff0000ff0000ffff0000ffff00ff1055aaff000000ff000000ffffff00ff00"
               "ff00ffffffffff1055aaff000000ff000000ffffff00ff00ff00ffffffffffff"
               "ffff0000000000000002");

    QTest::newRow("type 12") << 12 << QByteArray::fromHex(
               "0380800000030502000400015a0283090083090000ff00000900050805030108"
               "030801090909090000ff000900050805030108010801091e091e0c1418202800"
               "000000000000000000000c1418202800000000000000000000000100f0000100"
               "f1000100f2000100f3000100f400070001000700020011000000000000000000"
               "0000000000000000000000000000000000000400010004000200ff0000ff6000"
               "ffff0000ff0000ffff0000ffff00ff1055aaff000000ff000000ffffff00ff00"
               "ff00ffffffffff1055aaff000000ff000000ffffff00ff00ff00ffffffffffff"
               "ffff0000000000000002");

    QTest::newRow("type 13") << 13 << QByteArray::fromHex(
               "0380800000030702000400015a0285050a83040000ff00000900050805030108"
               "030801090909090000ff000900050805030108030801091e091e081018202830"
               "3c0000000000000000000810182028303c0000000000000000000100f0000100"
               "f1000100f2000100f3000100f400070003000700020011000000000000000000"
               "0000000000000000000000000000000000000400010004000200ff0000ff6000"
               "ffff0000ff0000ffff0000ffff00ff1055aaff000000ff000000ffffff00ff00"
               "ff00ffffffffff1055aaff000000ff000000ffffff00ff00ff00ffffffffffff"
               "ffff0000000000000002");

}

void TestJsonHandleLegacy::defaultGunShootRecords()
{
    QFETCH(int, type);
    QFETCH(QByteArray, expected);
    // Checking the length first makes a mistyped table fail on its size rather than on a confusing
    // shifted byte comparison.
    QCOMPARE(expected.size(), GunShootStruct::Size);
    const GunShootStruct record = JsonHandle::defaultGunShootRecord(type);
    QCOMPARE(bytesOf(record.bytes, GunShootStruct::Size).toHex(), expected.toHex());
}

// Only types 9 and 10 get 128-byte defaults here; each string is four 32-byte lines.
void TestJsonHandleLegacy::defaultRecords128_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("type 9") << 9 << QByteArray::fromHex(
               "01000000cdcdcdcdd007cdcdd702000003000100030004000300020008000500"
               "08000603031010030308080303101003030808ffffffffffffffff01010000ff"
               "ffffffff100014001e0025003c00820040010600030302043200000007000000"
               "00010203040506070001000000000000030000004b9f60000000ff000000ff00");

    QTest::newRow("type 10") << 10 << QByteArray::fromHex(
               "01000000cdcdcdcdd007cdcdc802000003001000080006000800050000001e00"
               "0300010000002000030008000300040003000200ffffffffffffffff01000000"
               "ffffffff08000d0012001c003000260026000400020402043200000007000000"
               "0001020304050607000100000000000003000000ffffff00ffffff00ffffff00");
}

void TestJsonHandleLegacy::defaultRecords128()
{
    QFETCH(int, type);
    QFETCH(QByteArray, expected);
    // The same length-first check as for the gun-shoot tables, against the 128-byte record size.
    QCOMPARE(expected.size(), LegacyMouseData128::Size);
    const LegacyMouseData128 record = JsonHandle::defaultLegacyMouseData128(type);
    QCOMPARE(bytesOf(record.bytes, LegacyMouseData128::Size).toHex(), expected.toHex());
}

// These types all get an all-zero gun-shoot record; 9 is among them even though it has a 128-byte
// default.
void TestJsonHandleLegacy::typesWithoutDefaultGetZeros_data()
{
    QTest::addColumn<int>("type");
    for (int type : {0, 2, 6, 9, 14, 15, 16, 17, 40})
        QTest::newRow(QByteArray::number(type)) << type;
}

void TestJsonHandleLegacy::typesWithoutDefaultGetZeros()
{
    QFETCH(int, type);
    const GunShootStruct gunShoot = JsonHandle::defaultGunShootRecord(type);
    QCOMPARE(bytesOf(gunShoot.bytes, GunShootStruct::Size), QByteArray(GunShootStruct::Size, 0));
    // Type 9 is skipped for the 128-byte record because defaultRecords128 expects a non-zero
    // default for it.
    if (type != 9) {
        const LegacyMouseData128 record = JsonHandle::defaultLegacyMouseData128(type);
        QCOMPARE(bytesOf(record.bytes, LegacyMouseData128::Size),
                 QByteArray(LegacyMouseData128::Size, 0));
    }
}

void TestJsonHandleLegacy::defaultKeyCodes()
{
    const std::uint32_t expected[16] = {0x00F00001, 0x00F10001, 0x00F20001, 0x0003000D,
                                        0x0003000E, 0x00010007, 0x00020007, 0x02F0100A,
                                        0x0003000F, 0x00030008, 0x00030005, 0,
                                        0,          0,          0x00010004, 0x00020004};
    // A freshly constructed table already holds the defaults, including the zero entries at
    // indices 11 to 13.
    GunShootKeyCodes table;
    for (int i = 0; i < 16; ++i)
        QCOMPARE(table.code[i], expected[i]);
    // Filling every entry with 7 before calling initDefaultGunShootKeyCodes shows that the init
    // function rewrites the table itself and does not rely on construction. Only entry 7 is
    // checked afterwards.
    std::fill(std::begin(table.code), std::end(table.code), 7u);
    initDefaultGunShootKeyCodes(table);
    QCOMPARE(table.code[7], std::uint32_t(0x02F0100A));
}

void TestJsonHandleLegacy::gunShootFromUnparsableFileIsWrittenBack()
{
    AppDirFixture app;
    const QString path = currentConfigJsonFilePath(MouseType_Osprey, 3);
    // The file holds text that is not JSON at all, so reading must fall back to Osprey's default
    // and replace the file with that default.
    QVERIFY(writeRaw(path, "Zeile 1\nZeile 2"));
    const GunShootStruct record = JsonHandle::getGunShootStruct(MouseType_Osprey, 3);
    const GunShootStruct expected = JsonHandle::defaultGunShootRecord(MouseType_Osprey);
    // 234 is GunShootStruct::Size, as defaultGunShootRecords checks.
    QCOMPARE(bytesOf(record.bytes, 234), bytesOf(expected.bytes, 234));
    const QJsonObject file = objectOf(path);
    // Nothing of the old text survives: the only key is the record, stored as one member per byte,
    // named "0" to "233".
    QCOMPARE(file.keys(), QStringList({"MouseDataOfGamingMode"}));
    QCOMPARE(file.value("MouseDataOfGamingMode").toObject().size(), 234);
    // Every default table in defaultGunShootRecords_data ends in the byte 2, which is what member
    // "233" must hold.
    QCOMPARE(file.value("MouseDataOfGamingMode").toObject().value("233").toInt(), 2);
    // After the write-back the file counts as holding legacy data.
    QVERIFY(JsonHandle::hasLegacyMouseData(MouseType_Osprey, 3));
}

void TestJsonHandleLegacy::gunShootWithoutLegacyKeyLeavesFile()
{
    AppDirFixture app;
    const QString path = currentConfigJsonFilePath(MouseType_Crane, 1);
    const QByteArray content = "{ \"configName\": \"Config1\" }";
    QVERIFY(writeRaw(path, content));
    // The file parses but lacks "MouseDataOfGamingMode", so Crane's default is returned without
    // being written into the file.
    const GunShootStruct record = JsonHandle::getGunShootStruct(MouseType_Crane, 1);
    QCOMPARE(bytesOf(record.bytes, 234),
             bytesOf(JsonHandle::defaultGunShootRecord(MouseType_Crane).bytes, 234));
    // The file is compared byte for byte, so even reformatting it would fail here.
    QCOMPARE(readRaw(path), content);
    // Legacy data means the record key is present; a parsable file alone is not enough.
    QVERIFY(!JsonHandle::hasLegacyMouseData(MouseType_Crane, 1));
}

void TestJsonHandleLegacy::gunShootBytesAreRead()
{
    AppDirFixture app;
    const QString path = currentConfigJsonFilePath(MouseType_Heron, 1);
    // Each member maps its decimal key to one byte. 300 keeps only its low byte (300 & 0xFF =
    // 0x2C), -1 becomes 0xFF, and the text "9" and the fraction 1.5 both read as 0. Key "234" lies
    // past the last byte and is ignored.
    QVERIFY(writeRaw(path, json({{"MouseDataOfGamingMode",
                                  QJsonObject{{"0", 7}, {"5", 300}, {"6", -1}, {"7", "9"},
                                              {"233", 1.5}, {"234", 4}}}})));
    const GunShootStruct record = JsonHandle::getGunShootStruct(MouseType_Heron, 1);
    // Once the record key exists, bytes with no member read as 0 rather than as Heron's default.
    QByteArray expected(234, 0);
    expected[0] = 7;
    expected[5] = char(0x2C);
    expected[6] = char(0xFF);
    QCOMPARE(bytesOf(record.bytes, 234).toHex(), expected.toHex());
}

void TestJsonHandleLegacy::gunShootRoundTripKeepsOtherKeys()
{
    AppDirFixture app;
    const QString path = currentConfigJsonFilePath(MouseType_Egret, 2);
    QVERIFY(writeRaw(path, R"({"configName":"keep","MacroDataOfGamingMode":{"0":{}}})"));
    GunShootStruct record;
    // Byte i is i*7 cut to 8 bits, so neighbouring bytes always differ and a shifted or dropped
    // byte would show.
    for (int i = 0; i < GunShootStruct::Size; ++i)
        record.bytes[i] = std::uint8_t(i * 7);
    // Writing the record must leave the other top-level keys untouched, including the macro
    // object.
    QVERIFY(JsonHandle::setGunShootStruct(record, MouseType_Egret, 2));
    const GunShootStruct back = JsonHandle::getGunShootStruct(MouseType_Egret, 2);
    QCOMPARE(bytesOf(back.bytes, 234), bytesOf(record.bytes, 234));
    const QJsonObject file = objectOf(path);
    QCOMPARE(file.value("configName").toString(), QStringLiteral("keep"));
    QVERIFY(file.contains("MacroDataOfGamingMode"));
    // legacyRecordToJsonObject keys each byte by its decimal index, so member "100" holds 700 &
    // 0xFF = 188.
    QCOMPARE(JsonHandle::legacyRecordToJsonObject(record).value("100").toInt(), 700 & 0xFF);
}

void TestJsonHandleLegacy::record128Reading()
{
    AppDirFixture app;
    const QString path = currentConfigJsonFilePath(MouseType_Falcon, 1);
    // The top level here is an array, not an object. Unlike the gun-shoot reader, the 128-byte
    // reader returns Falcon's default and leaves the file exactly as it was.
    QVERIFY(writeRaw(path, "[not an object]"));
    LegacyMouseData128 record = JsonHandle::getLegacyMouseData128(MouseType_Falcon, 1);
    QCOMPARE(bytesOf(record.bytes, 128),
             bytesOf(JsonHandle::defaultLegacyMouseData128(MouseType_Falcon).bytes, 128));
    QCOMPARE(readRaw(path), QByteArray("[not an object]"));

    // 513 is 0x201, so member "1" stores its low byte 1; member "127" is the last byte of the
    // record.
    QVERIFY(writeRaw(path, json({{"MouseDataOfGamingMode", QJsonObject{{"1", 513}, {"127", 9}}}})));
    record = JsonHandle::getLegacyMouseData128(MouseType_Merlin, 1);
    // Merlin reads its own folder; the Falcon file above is not its file.
    QCOMPARE(bytesOf(record.bytes, 128), QByteArray(128, 0));
    record = JsonHandle::getLegacyMouseData128(MouseType_Falcon, 1);
    // Every byte without a member reads as 0 once the record key exists.
    QByteArray expected(128, 0);
    expected[1] = 1;
    expected[127] = 9;
    QCOMPARE(bytesOf(record.bytes, 128).toHex(), expected.toHex());
}

void TestJsonHandleLegacy::varenMacro_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<QList<int>>("words");
    // RepeatTimes 258 = 0x0102 splits into high byte 1 and low byte 2. Macro values are taken in
    // pairs, and each word is first + 256 * second, so [1,2,3,4] gives 0x0201 and 0x0403.
    QTest::newRow("pairs") << QByteArray(R"({"MacroDataOfGamingMode":{"4":{"RepeatTimes":258,"Macro":[1,2,3,4]}}})")
                           << 1 << 2 << QList<int>{0x0201, 0x0403};
    // An odd number of values yields no words at all, though the repeat count is still read.
    QTest::newRow("odd count") << QByteArray(R"({"MacroDataOfGamingMode":{"4":{"RepeatTimes":258,"Macro":[1,2,3]}}})")
                               << 1 << 2 << QList<int>{};
    // Without the legacy macro key, or with a file that does not parse, the repeat count reads as
    // high 0, low 1.
    QTest::newRow("no legacy key") << QByteArray(R"({"MacroData":{}})") << 0 << 1 << QList<int>{};
    QTest::newRow("not json") << QByteArray("{") << 0 << 1 << QList<int>{};
    // When the macro object exists but slot 4 does not, both repeat bytes are 0, unlike the
    // missing-key rows above.
    QTest::newRow("slot missing") << QByteArray(R"({"MacroDataOfGamingMode":{"3":{"RepeatTimes":9}}})")
                                  << 0 << 0 << QList<int>{};
    // Only the low 16 bits of RepeatTimes are kept, so 0x7FFFFFFF gives 0xFF and 0xFF. A word is
    // the pair's sum kept to 16 bits: 0x7FFFFFFF + 256 * 0x7FFFFFFF and -1 + 256 * -1 both end in
    // 0xFEFF.
    QTest::newRow("out of range") << QByteArray(R"({"MacroDataOfGamingMode":{"4":{"RepeatTimes":2147483647,"Macro":[2147483647,2147483647,-1,-1]}}})")
                                  << 0xFF << 0xFF << QList<int>{0xFEFF, 0xFEFF};
}

void TestJsonHandleLegacy::varenMacro()
{
    QFETCH(QByteArray, file);
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(QList<int>, words);
    AppDirFixture app;
    QVERIFY(writeRaw(currentConfigJsonFilePath(MouseType_Stork, 1), file));
    // Every row reads slot 4 of Stork's config 1.
    const LegacyMacroStruct macro = JsonHandle::getLegacyMacroStruct(MouseType_Stork, 1, 4);
    QCOMPARE(int(macro.repeatHigh), high);
    QCOMPARE(int(macro.repeatLow), low);
    QList<int> read;
    for (std::uint16_t w : macro.words)
        read << w;
    QCOMPARE(read, words);
    // Reading a macro slot never rewrites the file, even when the file does not parse.
    QCOMPARE(readRaw(currentConfigJsonFilePath(MouseType_Stork, 1)), file);
}

void TestJsonHandleLegacy::varenMacroRoundTrip()
{
    AppDirFixture app;
    const QString path = currentConfigJsonFilePath(MouseType_Stork, 1);
    const QJsonObject member{{"RepeatTimes", 258}, {"Macro", QJsonArray{1, 2, 3, 4}}};
    QVERIFY(writeRaw(path, json({{"configName", "n"},
                                 {"MacroDataOfGamingMode",
                                  QJsonObject{{"4", member}, {"0", QJsonObject{{"RepeatTimes", 1}}}}}})));
    const LegacyMacroStruct macro = JsonHandle::getLegacyMacroStruct(MouseType_Stork, 1, 4);
    // Converting the struct back yields exactly the member it came from, so no field is lost on
    // the way through.
    QCOMPARE(JsonHandle::legacyMacroToJsonObject(macro), member);
    // Saving to slot 15 adds a member, while slots 4 and 0 and the top-level keys stay as they
    // were.
    QVERIFY(JsonHandle::setLegacyMacroStruct(macro, 15, MouseType_Stork, 1));
    const QJsonObject macros = objectOf(path).value("MacroDataOfGamingMode").toObject();
    QCOMPARE(macros.value("15").toObject(), member);
    QCOMPARE(macros.value("4").toObject(), member);
    QCOMPARE(macros.value("0").toObject(), (QJsonObject{{"RepeatTimes", 1}}));
    QCOMPARE(objectOf(path).value("configName").toString(), QStringLiteral("n"));
}

void TestJsonHandleLegacy::tovikMacroBlock()
{
    AppDirFixture app;
    QVERIFY(writeRaw(currentConfigJsonFilePath(MouseType_Ibis, 1),
                     R"({"MacroDataOfGamingMode":{"2":{"RepeatTimes":5,"MacroSize":9,"Macro":[1,2,3,4,5,6,7]}}})"));
    const LegacyMacroBlock block = JsonHandle::getLegacyMacroBlock(MouseType_Ibis, 1, 2);
    QByteArray expected(LegacyMacroBlock::Size, 0);
    // MacroSize 9 and RepeatTimes 5 take two little-endian bytes each, and whole three-byte events
    // follow. Only the first six values are copied and the seventh is dropped. MacroSize is stored
    // as given, not recomputed from the values.
    const QByteArray head = QByteArray::fromHex("09000500010203040506");
    expected.replace(0, head.size(), head);
    QCOMPARE(bytesOf(block.bytes, LegacyMacroBlock::Size).toHex(), expected.toHex());

    // A slot missing from the macro object gives an all-zero block.
    const LegacyMacroBlock empty = JsonHandle::getLegacyMacroBlock(MouseType_Ibis, 1, 3);
    QCOMPARE(bytesOf(empty.bytes, LegacyMacroBlock::Size), QByteArray(LegacyMacroBlock::Size, 0));
}

void TestJsonHandleLegacy::tovikMacroBlockHoldsAtMost1364Events()
{
    AppDirFixture app;
    QJsonArray events;
    // 6000 values make 2000 events of 1, 2, 3, more than the block can take.
    for (int i = 0; i < 3 * 2000; ++i)
        events.append(i % 3 + 1);
    // MacroSize 70000 does not fit in 16 bits, which checks that only its low two bytes are
    // stored.
    QVERIFY(writeRaw(currentConfigJsonFilePath(MouseType_Kestrel, 1),
                     json({{"MacroDataOfGamingMode",
                            QJsonObject{{"0", QJsonObject{{"MacroSize", 70000}, {"Macro", events}}}}}})));
    const LegacyMacroBlock block = JsonHandle::getLegacyMacroBlock(MouseType_Kestrel, 1, 0);
    // 70000 = 0x11170, so byte 0 is 0x70 and byte 1 is 0x11.
    QCOMPARE(int(block.bytes[0]), 70000 & 0xFF);
    QCOMPARE(int(block.bytes[1]), (70000 >> 8) & 0xFF);
    // Four header bytes plus 1364 three-byte events end at offset 4096. The last stored event
    // starts at 4 + 3 * 1363 = 4093 and runs to byte 4095, which must still hold that event's
    // final value 3.
    QCOMPARE(int(block.bytes[4 + 3 * 1363]), 1);
    QCOMPARE(int(block.bytes[4 + 3 * 1363 + 2]), 3);
    QCOMPARE(int(block.bytes[4095]), 3);
}

QTEST_MAIN(TestJsonHandleLegacy)
#include "tst_JsonHandleLegacy.moc"
