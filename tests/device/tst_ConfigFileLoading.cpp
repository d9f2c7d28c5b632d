/*
 * Tests loadMouseCommonStructForType against configuration files in a per-test AppDirFixture
 * folder, and the choice of Tovik translator by mouse type. A file already in the current form
 * must be read without being written, and the tests check this by comparing its bytes and inode
 * before and after. A record of another type, or an old Varen or Tovik file, is expected to be
 * converted once into the current form with exactly four keys: MacroData, MouseDataOfGamingModeV3,
 * MouseType and configName. Later loads leave that file untouched. The helpers build old-format
 * files and read or write raw JSON at the configuration path.
 */
#include "common/VirtualBench.h"
#include "TranslatorTestSupport.h"
#include "common/AppDirFixture.h"
#include "common/ChildProcess.h"
#include "common/FileTestSupport.h"
#include "device/common/ConfigFileLoading.h"
#include "device/tovik/TovikTranslatorFactory.h"
#include "profile/ConfigVocabulary.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/ProfileTypeConverter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <sys/stat.h>

namespace {

QString configPath(int type, int id)
{
    return currentConfigJsonFilePath(type, id);
}

// A missing or unparsable file gives an empty object, because a null QJsonDocument yields one.
QJsonObject fileObject(int type, int id)
{
    return QJsonDocument::fromJson(readRaw(configPath(type, id))).object();
}

bool writeObject(int type, int id, const QJsonObject &object)
{
    return writeRaw(configPath(type, id), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The inode shows a rewrite that replaced the file, even when the bytes come out equal; a failed
// stat gives 0.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Old files store a byte area as an object keyed by the decimal index, "0" to "count-1".
QJsonObject legacyBytesObject(const std::uint8_t *bytes, int count)
{
    QJsonObject object;
    for (int i = 0; i < count; ++i)
        object.insert(QString::number(i), int(bytes[i]));
    return object;
}

// A configuration file as an older program version left it for a Varen model: its default
// settings area, a macro in slot 0 ("A" pressed 10 ms, released 20 ms later, three times) and
// the name the user gave it.
QJsonObject oldVarenFile(int type)
{
    const QJsonArray macro{10, 0x04, 0x80 + 20, 0x04};
    // The "Junk" key and the old data keys must not survive migration, because the migrated file
    // is checked to hold only the four current keys.
    return QJsonObject{
        {"configName", "默认配置"},
        {"MouseType", getMouseModelName(type)},
        {"Junk", 1},
        {"MouseDataOfGamingMode", JsonHandle::legacyRecordToJsonObject(JsonHandle::defaultGunShootRecord(type))},
        {"MacroDataOfGamingMode", QJsonObject{{"0", QJsonObject{{"RepeatTimes", 3}, {"Macro", macro}}}}},
    };
}

// The same for a Tovik model: its default 128-byte record and one macro block in slot 0.
QJsonObject oldTovikFile(int type)
{
    const LegacyMouseData128 record = JsonHandle::defaultLegacyMouseData128(type);
    // Unlike the Varen macro, a Tovik block also stores MacroSize, here 4 + 6 = 10.
    const QJsonArray macro{0x04, 0x00, 0x0A, 0x04, 0x80, 0x14};
    return QJsonObject{
        {"configName", "比赛"},
        {"MouseDataOfGamingMode", legacyBytesObject(record.bytes, LegacyMouseData128::Size)},
        {"MacroDataOfGamingMode",
         QJsonObject{{"0", QJsonObject{{"RepeatTimes", 2}, {"MacroSize", 4 + macro.size()}, {"Macro", macro}}}}},
    };
}

// Sorted so that the key comparison does not rest on the order QJsonObject returns.
QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

class TestConfigFileLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietDebugLog(); }

    // Plover and osprey expect no translator at all; falcon and kestrel share one class, and ibis,
    // petrel and gannet share another.
    void tovikTranslatorByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("translator");
        QTest::newRow("plover") << 2 << "";
        QTest::newRow("osprey") << 8 << "";
        QTest::newRow("falcon") << 9 << "TranslateStructTovik_Falcon";
        QTest::newRow("kestrel") << 17 << "TranslateStructTovik_Falcon";
        QTest::newRow("ibis") << 10 << "TranslateStructTovik_Ibis";
        QTest::newRow("petrel") << 14 << "TranslateStructTovik_Ibis";
        QTest::newRow("gannet") << 15 << "TranslateStructTovik_Ibis";
        QTest::newRow("merlin") << 16 << "TranslateStructTovik_Merlin";
    }

    void tovikTranslatorByType()
    {
        QFETCH(int, type);
        QFETCH(QString, translator);
        const auto made = createTovikTranslator(MouseType(type));
        // A null result is compared as an empty class name, which matches the rows with no
        // translator.
        QCOMPARE(made ? QString(made->metaObject()->className()) : QString(), translator);
    }

    // A file in the current form is read as it is, whatever the family, legacy key or not.
    void currentFileIsReadWithoutWriting_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("legacyKey");
        QTest::newRow("plover") << 2 << false;
        QTest::newRow("osprey") << 8 << false;
        QTest::newRow("falcon") << 9 << false;
        QTest::newRow("lark with an old key") << 5 << true;
    }

    // The legacy-key row also writes a gun-shoot record into the same file, and that file must
    // still be read as it is.
    void currentFileIsReadWithoutWriting()
    {
        QFETCH(int, type);
        QFETCH(bool, legacyKey);
        AppDirFixture dir;
        MouseCommonStruct record = defaultRecord(type);
        record.dpi.value[1] = 1500;
        QVERIFY(JsonHandle::setMouseCommonStruct(record, type, 2));
        if (legacyKey)
            QVERIFY(JsonHandle::setGunShootStruct(JsonHandle::defaultGunShootRecord(7), type, 2));
        const QByteArray before = readRaw(configPath(type, 2));
        const ino_t inode = inodeOf(configPath(type, 2));

        const MouseCommonStruct loaded = loadMouseCommonStructForType(MouseType(type), 2);
        QCOMPARE(describeRecord(loaded), describeRecord(JsonHandle::getMouseCommonStruct(type, 2)));
        QCOMPARE(int(loaded.dpi.value[1]), 1500);
        QCOMPARE(readRaw(configPath(type, 2)), before);
        QCOMPARE(inodeOf(configPath(type, 2)), inode);
    }

    // The expected record is built the same way the loader must build it: converted with
    // ProfileTypeConverter, then stamped with the crane type.
    void recordOfAnotherTypeIsConvertedOnce()
    {
        AppDirFixture dir;
        // An osprey configuration that arrived in the crane's folder.
        MouseCommonStruct osprey = defaultRecord(MouseType_Osprey);
        osprey.buttons.entry[5] = makeButtonKeyParameter('K', 1);
        QVERIFY(JsonHandle::setMouseCommonStruct(osprey, MouseType_Osprey, 1));
        QVERIFY(writeRaw(configPath(MouseType_Crane, 1), readRaw(configPath(MouseType_Osprey, 1))));

        MouseCommonStruct expected = JsonHandle::getMouseCommonStruct(MouseType_Osprey, 1);
        ProfileTypeConverter().convertToMouseType(expected, MouseType_Crane);
        expected.mouseType = MouseType_Crane;

        const MouseCommonStruct first = loadMouseCommonStructForType(MouseType_Crane, 1);
        QCOMPARE(describeRecord(first), describeRecord(expected));
        // The converted record holds 5 DPI levels.
        QCOMPARE(int(first.dpi.number), 5);
        QCOMPARE(fileObject(MouseType_Crane, 1).value("MouseType").toString(), QString("crane"));

        // After the first load has rewritten the file, a second load must give the same record
        // without touching the bytes or the inode.
        const QByteArray stored = readRaw(configPath(MouseType_Crane, 1));
        const ino_t inode = inodeOf(configPath(MouseType_Crane, 1));
        QCOMPARE(describeRecord(loadMouseCommonStructForType(MouseType_Crane, 1)), describeRecord(first));
        QCOMPARE(readRaw(configPath(MouseType_Crane, 1)), stored);
        QCOMPARE(inodeOf(configPath(MouseType_Crane, 1)), inode);
    }

    void oldVarenFileIsMigrated()
    {
        AppDirFixture dir;
        QVERIFY(writeObject(MouseType_Osprey, 1, oldVarenFile(MouseType_Osprey)));

        const MouseCommonStruct loaded = loadMouseCommonStructForType(MouseType_Osprey, 1);
        // Report rate, level and the osprey's DPI words of its default settings area.
        QCOMPARE(int(loaded.reportRate), 3);
        QCOMPARE(int(loaded.dpi.gear), 4);
        const int dpi[] = {800, 1000, 1500, 2000, 3000, 8000, 16000};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(int(loaded.dpi.value[i]), dpi[i]);
        QCOMPARE(describeButton(loaded.buttons.entry[0]), describeButton(makeMouseKeyParameter(LeftKey)));

        const QJsonObject file = fileObject(MouseType_Osprey, 1);
        QCOMPARE(sortedKeys(file), QStringList({"MacroData", "MouseDataOfGamingModeV3", "MouseType", "configName"}));
        // The user's name survives: a migrated default configuration stays the one default.
        QCOMPARE(file.value("configName").toString(), QString("默认配置"));
        // The migrated Varen file holds 16 macro entries; the Tovik test expects 14.
        QCOMPARE(file.value("MacroData").toObject().size(), 16);

        // Old macro slot 0 is looked up through the button that varenOldMacroIndexToButton maps it
        // to.
        const MacroCommonStruct macro =
            JsonHandle::getMacroCommonStruct(varenOldMacroIndexToButton(0), MouseType_Osprey, 1);
        QCOMPARE(macro.repeatTimes, 3);
        // The expected macro reuses the loaded macroType, so only the repeat count and the two key
        // events are compared.
        QCOMPARE(describeMacro(MacroCommonStruct{0, 3, macro.macroType, {}, {}, {keyEvent('A', 0, 10), keyEvent('A', 1, 20)}}),
                 describeMacro(macro));

        // Migrated once: the next load reads the file as it is.
        const ino_t inode = inodeOf(configPath(MouseType_Osprey, 1));
        QCOMPARE(describeRecord(loadMouseCommonStructForType(MouseType_Osprey, 1)), describeRecord(loaded));
        QCOMPARE(inodeOf(configPath(MouseType_Osprey, 1)), inode);
    }

    void oldTovikFileIsMigrated()
    {
        AppDirFixture dir;
        QVERIFY(writeObject(MouseType_Falcon, 3, oldTovikFile(MouseType_Falcon)));

        // The expected profile comes from copying the default 128-byte record into a device record
        // and running it through the Falcon translator. So migration must agree with that
        // translator field by field, for 7 DPI values, the logo zone and 14 buttons.
        const MouseCommonStruct loaded = loadMouseCommonStructForType(MouseType_Falcon, 3);
        const auto translator = createTovikTranslator(MouseType_Falcon);
        TovikProfileRecord device{};
        const LegacyMouseData128 legacy = JsonHandle::defaultLegacyMouseData128(MouseType_Falcon);
        std::copy(std::begin(legacy.bytes), std::end(legacy.bytes), device.begin());
        MouseCommonStruct expected;
        translator->deviceProfileToCommon(device, expected, MouseType_Falcon);
        QCOMPARE(int(loaded.reportRate), int(expected.reportRate));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(loaded.dpi.value[i], expected.dpi.value[i]);
        QCOMPARE(describeZone(loaded.logoLight), describeZone(expected.logoLight));
        for (int b = 0; b < 14; ++b)
            QCOMPARE(describeButton(loaded.buttons.entry[b]), describeButton(expected.buttons.entry[b]));

        const QJsonObject file = fileObject(MouseType_Falcon, 3);
        QCOMPARE(sortedKeys(file), QStringList({"MacroData", "MouseDataOfGamingModeV3", "MouseType", "configName"}));
        QCOMPARE(file.value("configName").toString(), QString("比赛"));
        QCOMPARE(file.value("MacroData").toObject().size(), 14);
        const MacroCommonStruct macro =
            JsonHandle::getMacroCommonStruct(tovikOldMacroIndexToButton(0), MouseType_Falcon, 3);
        QCOMPARE(macro.repeatTimes, 2);
        // The six macro bytes are expected to give two events.
        QCOMPARE(macro.items.size(), 2);
    }

    // Bytes and numbers an old file may hold that no device wrote: cut to their width, macros
    // that claim more than their block left empty; the file still ends in the current form.
    void oldFileWithOutOfRangeValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("old");
        // The crane row corrupts bytes 0, 5, 58 and 90 with 300, -7, a string and 1e12. It also
        // gives macros a 6000-entry array with 70000 repeats, a -1 repeat count, and a slot that
        // is not an object.
        QJsonObject varen = oldVarenFile(MouseType_Crane);
        QJsonObject bytes = varen.value("MouseDataOfGamingMode").toObject();
        bytes.insert("0", 300);
        bytes.insert("5", -7);
        bytes.insert("58", "x");
        bytes.insert("90", 1e12);
        varen.insert("MouseDataOfGamingMode", bytes);
        QJsonArray longMacro;
        for (int i = 0; i < 6000; ++i)
            longMacro << (i % 2 ? 0x04 : 0x81);
        varen.insert("MacroDataOfGamingMode",
                     QJsonObject{{"0", QJsonObject{{"RepeatTimes", 70000}, {"Macro", longMacro}}},
                                 {"1", QJsonObject{{"RepeatTimes", -1}, {"Macro", QJsonArray{1, 2, 3}}}},
                                 {"2", "text"}});
        QTest::newRow("crane") << int(MouseType_Crane) << varen;

        // The ibis row gives MacroSize 60000 for a 3-entry array and -5 for the long array.
        QJsonObject tovik = oldTovikFile(MouseType_Ibis);
        tovik.insert("MacroDataOfGamingMode",
                     QJsonObject{{"0", QJsonObject{{"RepeatTimes", 1}, {"MacroSize", 60000}, {"Macro", QJsonArray{1, 2, 3}}}},
                                 {"1", QJsonObject{{"MacroSize", -5}, {"Macro", longMacro}}}});
        QTest::newRow("ibis") << int(MouseType_Ibis) << tovik;
    }

    void oldFileWithOutOfRangeValues()
    {
        QFETCH(int, type);
        QFETCH(QJsonObject, old);
        AppDirFixture dir;
        QVERIFY(writeObject(type, 1, old));
        const MouseCommonStruct loaded = loadMouseCommonStructForType(MouseType(type), 1);
        QCOMPARE(int(loaded.mouseType), type);
        // After the load, no legacy data is left, the old macro key is gone, the name is kept, and
        // a fresh read of the file gives the loaded record.
        QVERIFY(!JsonHandle::hasLegacyMouseData(type, 1));
        const QJsonObject file = fileObject(type, 1);
        QCOMPARE(file.value("configName"), old.value("configName"));
        QVERIFY(!file.contains("MacroDataOfGamingMode"));
        QCOMPARE(describeRecord(JsonHandle::getMouseCommonStruct(type, 1)), describeRecord(loaded));
    }

    // The disk fills while the migrated file is written: the old file stays whole and the
    // caller still gets the migrated profile.
    void migrationCutShortKeepsTheOldFile()
    {
        AppDirFixture dir;
        QVERIFY(writeObject(MouseType_Osprey, 1, oldVarenFile(MouseType_Osprey)));
        const QString path = configPath(MouseType_Osprey, 1);
        const QByteArray before = readRaw(path);
        const QStringList filesBefore = QDir(QFileInfo(path).path()).entryList(QDir::Files);

        // The load runs under a file size limit of 1024 bytes; the expected 1 is the lambda's
        // true, so the limited run still returned the migrated osprey profile.
        const int result = runWithFileSizeLimit(1024, [] {
            const MouseCommonStruct loaded = loadMouseCommonStructForType(MouseType_Osprey, 1);
            return loaded.dpi.value[6] == 16000 && loaded.mouseType == MouseType_Osprey;
        });
        QCOMPARE(result, 1);
        QCOMPARE(readRaw(path), before);
        // The folder listing is unchanged, so the cut-short write left no extra file beside the
        // old one.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), filesBefore);
    }
};

} // namespace

QTEST_MAIN(TestConfigFileLoading)
#include "tst_ConfigFileLoading.moc"
