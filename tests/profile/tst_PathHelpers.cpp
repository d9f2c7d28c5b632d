/*
 * Tests the builders and startup checks for the profile tree below the application directory, each
 * in a fresh AppDirFixture. The plain builders run through std::function rows and must leave the
 * tree untouched, while the current* helpers must create the containing folder but not the file
 * itself. foreachConfigFolderByType, ensureConfigName and checkLocalFilesAtStartup run against
 * files written with writeRaw. The checks cover which files gain a configName, which leftover
 * macro files are deleted, and which factory configs are generated and later left alone.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "platform/hid/MouseModelTable.h"
#include "profile/FactoryConfig.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>

// Registering the function type lets a builder travel as column data, so each row's call is
// deferred until the fixture has set up the application directory.
Q_DECLARE_METATYPE(std::function<QString()>)

namespace {

// Anything that does not parse as a JSON object gives an empty QJsonObject, so a later contains()
// or value() check fails instead of crashing.
QJsonObject objectOf(const QString &path)
{
    return QJsonDocument::fromJson(readRaw(path)).object();
}

} // namespace

class TestPathHelpers : public QObject
{
    Q_OBJECT

private slots:
    void builders_data();
    void builders();
    void configPathCreatesFolderNotFile_data();
    void configPathCreatesFolderNotFile();
    void picturePathCreatesItsFolder();

    void folderWalkTakesTopLevelFilesOnly();
    void folderWalkOfMissingFolderMakesNoCall();

    void ensureConfigNameAddsBaseName();
    void ensureConfigNameLeavesOtherFilesAlone_data();
    void ensureConfigNameLeavesOtherFilesAlone();
    void ensureConfigNameReportsFailedWrite();

    void startupCreatesMacroFolderAndRepairsTypesUpToTwelve();
    void startupEndsWhenTreeCannotBeMade();
    void startupRemovesLeftoversOfMacroSavesOnly();
    void startupMakesMissingFactoryConfigsOnly();
};

void TestPathHelpers::builders_data()
{
    using F = std::function<QString()>;
    QTest::addColumn<F>("build");
    QTest::addColumn<QString>("expected"); // below the application directory

    QTest::newRow("config files") << F([] { return getConfigFilesPath(); }) << "ConfigFiles";
    QTest::newRow("type 0 folder, no trailing slash")
        << F([] { return getMouseFolderPath(0, QString()); }) << "ConfigFiles/MouseFile/osprey";
    QTest::newRow("type 1 is osprey")
        << F([] { return getMouseFolderPath(1); }) << "ConfigFiles/MouseFile/osprey";
    QTest::newRow("sub-folder")
        << F([] { return getMouseFolderPath(MouseType_Plover, "AFile"); })
        << "ConfigFiles/MouseFile/plover/AFile";
    QTest::newRow("local files")
        << F([] { return currentConfigMouseLocalFilePath(MouseType_Crane); })
        << "ConfigFiles/MouseFile/crane/AFile";
    // getConfigFileName returns a bare name with no directory; builders() recognises this row by
    // its .json ending without a slash.
    QTest::newRow("config file name") << F([] { return getConfigFileName(12); })
                                      << "Config12.json";
    QTest::newRow("config json path")
        << F([] { return configJsonFilePath(5, MouseType_Robin, "AFile/ConfigJsonFile"); })
        << "ConfigFiles/MouseFile/robin/AFile/ConfigJsonFile/Config5.json";
    // An empty sub-path adds nothing, so the file sits directly in the type folder with no doubled
    // slash.
    QTest::newRow("config json path, empty sub")
        << F([] { return configJsonFilePath(0, MouseType_Falcon, QString()); })
        << "ConfigFiles/MouseFile/falcon/Config0.json";
    QTest::newRow("picture folder")
        << F([] { return getPictureFolderPath(MouseType_Falcon); })
        << "ConfigFiles/MouseFile/falcon/AFile/PictureFile";
    QTest::newRow("picture folder of id")
        << F([] { return getPictureFolderPath(MouseType_Falcon, "4"); })
        << "ConfigFiles/MouseFile/falcon/AFile/PictureFile/4";
    QTest::newRow("default picture")
        << F([] { return currentDefaultPicturePath(MouseType_Ibis); })
        << "ConfigFiles/RecoverFile/PictureFile/ibis/drawImage.BMP";
    QTest::newRow("macro root") << F([] { return getMacroFilesPath(); })
                                << "ConfigFiles/MacroFiles";
    QTest::newRow("default macro folder")
        << F([] { return getMacroFilesPath("默认文件夹"); }) << "ConfigFiles/MacroFiles/默认文件夹";
    QTest::newRow("language") << F([] { return getLanguageQmFilePath("en"); })
                              << "Language/translate_LyraDriver_en.qm";
}

void TestPathHelpers::builders()
{
    QFETCH(std::function<QString()>, build);
    QFETCH(QString, expected);
    AppDirFixture app;
    const QString path = build();
    // Only the bare-name row takes this branch; every other expected value is relative, so
    // "ConfigFiles" is compared as app.path() + "/ConfigFiles".
    if (expected.endsWith(".json") && !expected.contains('/'))
        QCOMPARE(path, expected); // a bare file name
    else
        QCOMPARE(path, app.path() + '/' + expected);
    QCOMPARE(getAppDirPath(), app.path());
    QCOMPARE(getDeviceName(MouseType_Merlin), QStringLiteral("merlin"));
    // Builders that only build leave the tree untouched.
    QVERIFY(!QFileInfo::exists(app.filePath("ConfigFiles/MouseFile")));
}

void TestPathHelpers::configPathCreatesFolderNotFile_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");
    // Id 0 resolves under OriginalFile, while id 12 goes under AFile/ConfigJsonFile.
    QTest::newRow("factory") << 0 << "ConfigFiles/MouseFile/heron/OriginalFile/Config0.json";
    QTest::newRow("user") << 12 << "ConfigFiles/MouseFile/heron/AFile/ConfigJsonFile/Config12.json";
}

void TestPathHelpers::configPathCreatesFolderNotFile()
{
    QFETCH(int, id);
    QFETCH(QString, expected);
    AppDirFixture app;
    const QString path = currentConfigJsonFilePath(MouseType_Heron, id);
    QCOMPARE(path, app.filePath(expected));
    // After the call the parent folder exists while the file itself does not, so the helper
    // creates folders only.
    QVERIFY(QFileInfo(QFileInfo(path).absolutePath()).isDir());
    QVERIFY(!QFileInfo::exists(path));
}

void TestPathHelpers::picturePathCreatesItsFolder()
{
    AppDirFixture app;
    // The picture id becomes a folder of its own, and that folder, not the image file, is created.
    const QString path = currentPicturePath(MouseType_Falcon, "3");
    QCOMPARE(path, app.filePath("ConfigFiles/MouseFile/falcon/AFile/PictureFile/3/drawImage.BMP"));
    QVERIFY(QFileInfo(app.filePath("ConfigFiles/MouseFile/falcon/AFile/PictureFile/3")).isDir());
    QVERIFY(!QFileInfo::exists(path));
}

void TestPathHelpers::folderWalkTakesTopLevelFilesOnly()
{
    AppDirFixture app;
    const QString folder = getMouseFolderPath(MouseType_Lark, "AFile/ConfigJsonFile");
    QVERIFY(writeRaw(folder + "/Config1.json", "{}"));
    QVERIFY(writeRaw(folder + "/Config2.json", "{}"));
    // writeRaw must create the missing deeper folder for this to pass; the file there must not be
    // reported because the walk covers the top level only.
    QVERIFY(writeRaw(folder + "/deeper/Config3.json", "{}"));
    QStringList names;
    // The bool& parameter of the callback is ignored here; names are sorted before comparing so
    // the result does not depend on visiting order.
    foreachConfigFolderByType(
        MouseType_Lark, [&](const QFileInfo &file, bool &) { names << file.fileName(); },
        "AFile/ConfigJsonFile");
    names.sort();
    QCOMPARE(names, QStringList({"Config1.json", "Config2.json"}));
}

void TestPathHelpers::folderWalkOfMissingFolderMakesNoCall()
{
    AppDirFixture app;
    int calls = 0;
    foreachConfigFolderByType(
        MouseType_Lark, [&](const QFileInfo &, bool &) { ++calls; }, "AFile/ConfigJsonFile");
    QCOMPARE(calls, 0);
    // Walking a missing folder must not create the type folder as a side effect.
    QVERIFY(!QFileInfo::exists(getMouseFolderPath(MouseType_Lark)));
}

void TestPathHelpers::ensureConfigNameAddsBaseName()
{
    AppDirFixture app;
    const QString path = app.filePath("Config3.json");
    // The input is indented with keys out of order, while the expected output is compact with keys
    // sorted. This shows a file lacking configName is rewritten as a JSON object, gaining its base
    // name without the .json suffix.
    QVERIFY(writeRaw(path, "{\n    \"MouseType\": \"lark\",\n    \"MacroData\": {\"LeftKey\": {}}\n}\n"));
    QVERIFY(ensureConfigName(QFileInfo(path)));
    QCOMPARE(readRaw(path),
             QByteArray(R"({"MacroData":{"LeftKey":{}},"MouseType":"lark","configName":"Config3"})"));
}

void TestPathHelpers::ensureConfigNameLeavesOtherFilesAlone_data()
{
    // No row is a JSON object without configName: arrays, non-JSON, an empty file and an already
    // named file must each stay byte for byte and still count as success.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("array") << QByteArray("[1, 2, 3]");
    QTest::newRow("not json") << QByteArray("configName = Config4");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("named already")
        << QByteArray("{\n  \"configName\": \"my own\",\n  \"MouseType\": \"lark\"\n}\n");
}

void TestPathHelpers::ensureConfigNameLeavesOtherFilesAlone()
{
    QFETCH(QByteArray, content);
    AppDirFixture app;
    const QString path = app.filePath("Config4.json");
    QVERIFY(writeRaw(path, content));
    QVERIFY(ensureConfigName(QFileInfo(path)));
    QCOMPARE(readRaw(path), content);
}

void TestPathHelpers::ensureConfigNameReportsFailedWrite()
{
    AppDirFixture app;
    const QString path = app.filePath("ro/Config5.json");
    QVERIFY(writeRaw(path, "{\"MouseType\":\"lark\"}"));
    // ReadOnlyForTest applies mode 0555 to the ro folder; permissionsApply reports whether that
    // really blocks writes, which it does not when running as root, hence the skip.
    ReadOnlyForTest readOnly(app.path(), app.filePath("ro"), 0555);
    if (!readOnly.permissionsApply())
        QSKIP("cannot drop root rights here");
    // With the folder unwritable the rewrite fails, so ensureConfigName returns false and the
    // original bytes remain.
    QVERIFY(!ensureConfigName(QFileInfo(path)));
    QCOMPARE(readRaw(path), QByteArray("{\"MouseType\":\"lark\"}"));
}

void TestPathHelpers::startupCreatesMacroFolderAndRepairsTypesUpToTwelve()
{
    AppDirFixture app;
    // Type 0, a type up to 12 and a type above 12 each get one config without configName; the
    // placeholder MouseType "x" shows the repair does not depend on that value.
    const QString osprey = getMouseFolderPath(0, "AFile/ConfigJsonFile") + "/Config3.json";
    const QString stork = getMouseFolderPath(MouseType_Stork, "AFile/ConfigJsonFile") + "/Config1.json";
    const QString gannet = getMouseFolderPath(MouseType_Gannet, "AFile/ConfigJsonFile") + "/Config2.json";
    for (const QString &path : {osprey, stork, gannet})
        QVERIFY(writeRaw(path, "{\"MouseType\":\"x\"}"));

    // One startup call both creates the default macro folder and names the configs of the types it
    // covers.
    QVERIFY(checkLocalFilesAtStartup());
    QVERIFY(QFileInfo(app.filePath("ConfigFiles/MacroFiles/默认文件夹")).isDir());
    QCOMPARE(objectOf(osprey).value("configName").toString(), QStringLiteral("Config3"));
    QCOMPARE(objectOf(stork).value("configName").toString(), QStringLiteral("Config1"));
    // Types above 12 wait until such a mouse is opened.
    QVERIFY(!objectOf(gannet).contains("configName"));
    // checkConfigNamesOfMouseType repairs a single type on demand, covering the types startup
    // leaves alone.
    QVERIFY(checkConfigNamesOfMouseType(MouseType_Gannet));
    QCOMPARE(objectOf(gannet).value("configName").toString(), QStringLiteral("Config2"));
}

void TestPathHelpers::startupEndsWhenTreeCannotBeMade()
{
    // A file where the ConfigFiles folder belongs: nothing can be made below it.
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("ConfigFiles"), "not a folder"));
    QVERIFY(!checkLocalFilesAtStartup());
    // Startup reports failure and leaves the file in the folder's place unchanged.
    QCOMPARE(readRaw(app.filePath("ConfigFiles")), QByteArray("not a folder"));
}

// A macro save killed before its rename leaves "<macro>.json.XXXXXX" in its folder.
void TestPathHelpers::startupRemovesLeftoversOfMacroSavesOnly()
{
    AppDirFixture app;
    const QString library = getMacroFilesPath();
    // Leftovers end in .json plus a six-character suffix, placed at the top level, in the default
    // macro folder and two levels deep.
    const QStringList leftovers{"新建宏8.json.rMvQtC", "默认文件夹/m.json.AbC123", "A/sub/宏.json.x9Y8z7"};
    // These must survive: a plain .json, another extension, a .bak suffix, a non-.json name with a
    // six-character suffix, and a .json in a sub-folder.
    const QStringList users{"A/m.json", "A/notes.txt", "A/m.json.bak", "A/picture.png.AbCdEf", "A/sub/x.json"};
    // Every file gets the same truncated JSON, so deletion can depend only on the name, not on the
    // content.
    for (const QString &name : leftovers + users)
        QVERIFY(writeRaw(library + '/' + name, "{\"Name\":"));

    QVERIFY(checkLocalFilesAtStartup());
    for (const QString &name : leftovers)
        QVERIFY2(!QFileInfo::exists(library + '/' + name), qPrintable(name));
    for (const QString &name : users)
        QVERIFY2(QFileInfo::exists(library + '/' + name), qPrintable(name));
}

void TestPathHelpers::startupMakesMissingFactoryConfigsOnly()
{
    AppDirFixture app;
    // The lark factory file is written before startup to check that an existing factory file is
    // not overwritten.
    const QString ownFactory = currentConfigJsonFilePath(MouseType_Lark, 0);
    QVERIFY(writeRaw(ownFactory, "{\"MouseType\":\"lark\",\"mine\":1}"));

    QVERIFY(checkLocalFilesAtStartup());
    // A factory file that is there already is the shipped one: left byte for byte.
    QCOMPARE(readRaw(ownFactory), QByteArray("{\"MouseType\":\"lark\",\"mine\":1}"));
    // Every other model in the table must get a generated factory file that reads back like
    // makeFactoryProfile: 1000 Hz, as many DPI levels as getMaxDPIGearByMouseType gives, and the
    // same first button.
    for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
        if (row.type == MouseType_Lark)
            continue;
        const MouseCommonStruct stored = JsonHandle::getMouseCommonStruct(row.type, 0);
        const MouseCommonStruct expected = makeFactoryProfile(row.type);
        QCOMPARE(int(stored.reportRate), int(Hz1000));
        QCOMPARE(int(stored.dpi.number), getMaxDPIGearByMouseType(row.type));
        // Only the levels in use are compared, so slots beyond dpi.number may differ.
        for (int level = 0; level < stored.dpi.number; ++level)
            QCOMPARE(stored.dpi.value[level], expected.dpi.value[level]);
        // row.word serves as the failure message, naming the model whose first DPI level is not
        // positive.
        QVERIFY2(stored.dpi.value[0] > 0, row.word);
        QVERIFY(stored.buttons.entry[0] == expected.buttons.entry[0]);
    }

    // A second start writes nothing: the files are as the first start left them.
    const QString plover = currentConfigJsonFilePath(MouseType_Plover, 0);
    const QByteArray first = readRaw(plover);
    // Appending a space marks the file; if the second start rewrote it, the space would be gone.
    QVERIFY(writeRaw(plover, first + " "));
    QVERIFY(checkLocalFilesAtStartup());
    QCOMPARE(readRaw(plover), first + " ");
}

QTEST_MAIN(TestPathHelpers)
#include "tst_PathHelpers.moc"
