/*
 * Builds one valid configuration file through the JsonHandle setters and one valid macro file,
 * then makes thousands of mutants from each with a seeded JsonMutator. Each mutant is written raw
 * to its own file, every reader is run on it, and the values read are checked against their
 * ranges. The raw bytes are compared after the reads, so a reader that changes the file is caught,
 * and the two readers allowed to write are checked against the outcome they must give. Debug
 * output is muted for the run and the previous handler is restored at the end.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "common/JsonMutator.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

// Damaged configuration and macro files, made from valid ones with a fixed seed, go through
// every reader: none may crash, every value read stays in its range, and no read rewrites a
// file unless that reader is the one documented to do so.

namespace {

// The fixed seeds below make every run produce the same mutants, so a failure can be reproduced.
constexpr int Type = MouseType_Osprey;
constexpr int ConfigMutants = 1000;
constexpr int MacroMutants = 2000;

// Writes a record, two macros, legacy gun-shoot data and a legacy macro to configuration 1, then
// adds a configName and a raw gaming-mode macro entry to the JSON, so every section a reader looks
// at exists before mutation; must run inside the fixture.
QByteArray validConfiguration()
{
    MouseCommonStruct record;
    record.reportRate = 2;
    record.dpi.number = 7;
    for (int i = 0; i < 7; ++i)
        record.dpi.value[i] = std::int16_t(400 * (i + 1));
    // One assignment each of kinds 2 to 5 gives the mutator each shape of button data to damage.
    record.buttons.entry[1] = MouseButtonParameter{2, 65, 3, 0};
    record.buttons.entry[2] = MouseButtonParameter{3, 0x34, 0, 0};
    record.buttons.entry[3] = MouseButtonParameter{4, 2, 1, 0};
    record.buttons.entry[4] = MouseButtonParameter{5, 0, 0, 0};
    record.yaQiang.number = 2;
    JsonHandle::setMouseCommonStruct(record, Type, 1);
    JsonHandle::setMouseCommonStruct(record, Type, 1);
    MacroCommonStruct macro;
    macro.name = QStringLiteral("m");
    macro.items = {MacroItem{3, -1, 65, 10, -1, -1, 0, "A"}, MacroItem{6, -1, -1, 1, 5, 6, -1, ""}};
    JsonHandle::setMacroCommonStruct(1, LeftKey, macro, Type);
    JsonHandle::setMacroCommonStruct(1, PullDownMacro1, macro, Type);
    GunShootStruct legacy = JsonHandle::defaultGunShootRecord(Type);
    JsonHandle::setGunShootStruct(legacy, Type, 1);
    LegacyMacroStruct old;
    old.words = {0x0102, 0x0304};
    JsonHandle::setLegacyMacroStruct(old, 0, Type, 1);
    QJsonObject file = JsonHandle::readJsonObject(currentConfigJsonFilePath(Type, 1));
    file.insert(QStringLiteral("configName"), QStringLiteral("Config1"));
    QJsonObject macros = file.value(QStringLiteral("MacroDataOfGamingMode")).toObject();
    macros.insert(QStringLiteral("1"), QJsonObject{{"RepeatTimes", 1}, {"MacroSize", 6},
                                                   {"Macro", QJsonArray{1, 2, 3, 4, 5, 6}}});
    file.insert(QStringLiteral("MacroDataOfGamingMode"), macros);
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

QByteArray validMacroFile()
{
    const QJsonObject file{{"Name", "宏"},
                           {"IgnoreDelayTime", 2},
                           {"RepeatTimes", 3},
                           {"MacroType", 0},
                           {"MacroLength", 2},
                           {"Macro", JsonHandle::macroItemsToJsonArray(
                                         {MacroItem{3, -1, 65, 10, -1, -1, 0, "A"},
                                          MacroItem{3, -1, 65, 10, -1, -1, 1, "A"}})}};
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

// True only for text that parses as a JSON object; this decides which outcome the two writing
// readers must give.
bool isObjectText(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && doc.isObject();
}

} // namespace

class TestConfigFileFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void damagedConfigurationsReadSafely();
    void damagedMacroFilesReadSafely();

private:
    // Static because the captureless lambda given to qInstallMessageHandler can reach only static
    // state.
    static QtMessageHandler m_previousHandler;
};

QtMessageHandler TestConfigFileFuzz::m_previousHandler = nullptr;

void TestConfigFileFuzz::initTestCase()
{
    // The readers trace every section they read; thousands of files make that noise only.
    m_previousHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            // Only debug messages are dropped; warnings and worse still reach the previous
            // handler.
            if (type != QtDebugMsg)
                m_previousHandler(type, context, text);
        });
}

void TestConfigFileFuzz::cleanupTestCase()
{
    qInstallMessageHandler(m_previousHandler);
}

void TestConfigFileFuzz::damagedConfigurationsReadSafely()
{
    AppDirFixture app;
    const QByteArray valid = validConfiguration();
    QVERIFY(isObjectText(valid));
    JsonMutator mutator(0x5eed1);

    // A fresh file for every mutant: rewriting one file in place makes the file system flush
    // each time, which only costs time here.
    for (int n = 0; n < ConfigMutants; ++n) {
        // Ids start at 2 so no mutant overwrites configuration 1, which the valid text was built
        // from.
        const int id = 2 + n;
        const QString path = currentConfigJsonFilePath(Type, id);
        const QByteArray mutant = mutator.mutate(valid);
        QVERIFY(writeRaw(path, mutant));

        const MouseCommonStruct record = JsonHandle::getMouseCommonStruct(Type, id);
        QVERIFY(record.reportRate <= 3);
        for (const MouseButtonParameter &b : record.buttons.entry)
            QVERIFY2(b.kind >= 1 && b.kind <= 6, mutant.left(200).constData());
        QVERIFY(record.logoLight.mode <= 5 && record.oled.mode <= 3);
        QList<DWORD> values;
        QList<BOOL> flags;
        JsonHandle::getDPIPageValue(values, flags, Type, id);
        // The DPI page always yields seven values.
        QCOMPARE(values.size(), 7);
        QVERIFY(JsonHandle::getReportRate(Type, id) <= 3);
        JsonHandle::getLightColorParam(Type, id);
        JsonHandle::getMouseDataV3Object(Type, id);
        JsonHandle::getMacroCommonStruct(LeftKey, Type, id);
        JsonHandle::getButtonMacroName(PullDownMacro1, Type, id);
        // At most 254 separators, so at most 255 list macro names.
        QVERIFY(JsonHandle::getListMacroNames(Type, id).count('/') <= 254);
        JsonHandle::hasLegacyMouseData(Type, id);
        JsonHandle::getLegacyMouseData128(Type, id);
        JsonHandle::getLegacyMacroStruct(Type, id, 0);
        JsonHandle::getLegacyMacroBlock(Type, id, 1);
        // None of the readers above may have changed the file.
        QCOMPARE(readRaw(path), mutant);

        // The two readers that may write: only in the documented cases.
        const bool object = isObjectText(mutant);
        // An object file must stay as written; for any other text, getGunShootStruct must leave
        // the file so that hasLegacyMouseData then reports true.
        JsonHandle::getGunShootStruct(Type, id);
        if (object)
            QCOMPARE(readRaw(path), mutant);
        else
            QVERIFY(JsonHandle::hasLegacyMouseData(Type, id));

        const QString repair = app.filePath(QStringLiteral("repair/Config%1.json").arg(id));
        QVERIFY(writeRaw(repair, mutant));
        // Run on a copy in repair/: text that is not an object stays unchanged, while an object
        // must gain a configName.
        QVERIFY(ensureConfigName(QFileInfo(repair)));
        if (!object)
            QCOMPARE(readRaw(repair), mutant);
        else
            QVERIFY(JsonHandle::readJsonObject(repair).contains("configName"));
    }
}

void TestConfigFileFuzz::damagedMacroFilesReadSafely()
{
    AppDirFixture app;
    const QByteArray valid = validMacroFile();
    JsonMutator mutator(0x5eed2);

    for (int n = 0; n < MacroMutants; ++n) {
        const QString path =
            getMacroFilesPath(QStringLiteral("默认文件夹")) + QStringLiteral("/宏%1.json").arg(n);
        const QByteArray mutant = mutator.mutate(valid);
        QVERIFY(writeRaw(path, mutant));
        // The struct keeps the path it was read from, and the per-field getters must agree with
        // it; the stored item count is an upper bound on the items parsed.
        const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(path);
        QCOMPARE(macro.path, path);
        const int count = JsonHandle::getMacroItemCount(path);
        QVERIFY(macro.items.size() <= count);
        QCOMPARE(JsonHandle::getMacroItemList(path).size(), macro.items.size());
        QCOMPARE(JsonHandle::getMacroName(path), macro.name);
        QCOMPARE(JsonHandle::getRepeatTimes(path), macro.repeatTimes);
        JsonHandle::getMacroType(path);
        JsonHandle::getIgnoreDelayTime(path);
        QCOMPARE(readRaw(path), mutant);
    }
}

QTEST_MAIN(TestConfigFileFuzz)
#include "tst_ConfigFileFuzz.moc"
