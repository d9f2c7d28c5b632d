/*
 * Checks MouseConfigControl and the ConfigQueries functions against real files in the app folder
 * that StoreFixture provides. The fixture is built once for all tests, and each test is framed by
 * startCase and endCase. Every test reaches the same MouseConfigControl::instance(), so init sets
 * the mouse type and writes a fresh factory file before each case. Results are judged three ways:
 * by reading the files back, by the tip strings the fixture records, and by QSignalSpy on the
 * store's signals.
 */
#include "StoreFixture.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"

#include <QSettings>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// The model under test; the one test that switches to another type switches back before it ends.
constexpr MouseType Type = MouseType_Plover;
using NameById = QMap<int, QString>;

// Builds the selection file's path independently of the store, so reading it with QSettings shows
// what was really written to disk rather than what a getter remembers.
QString iniPath(int type)
{
    return getMouseFolderPath(type) + "/MouseSetting.ini";
}

} // namespace

class TestMouseConfigControl : public QObject
{
    Q_OBJECT

private slots:
    // Built once and kept for every case; if the fixture cannot set up its folders, the whole
    // class stops here.
    void initTestCase()
    {
        m_fx = std::make_unique<StoreFixture>();
        QVERIFY(m_fx->isValid());
    }
    void cleanupTestCase() { m_fx.reset(); }

    // The factory file gets ReportRate 3, so finding 3 in a new config shows its content was
    // copied from the factory file.
    void init()
    {
        m_fx->startCase();
        store()->setMouseType(Type);
        QVERIFY(writeRaw(factoryConfigPath(Type), configBytes("factory", 3)));
    }
    void cleanup() { m_fx->endCase(); }

    // setMouseType in init has already created this file with init=true and no selectConfigId,
    // which is why the ini lookup gives -1. After setSelectConfigId(5), both memory and file hold
    // 5. Switching to Falcon creates its own fresh file (-1) while the in-memory id stays 5;
    // switching back reads 5 from the Plover file again.
    void settingFileKeysFollowTheMouseType()
    {
        QSettings first(iniPath(Type), QSettings::IniFormat);
        QCOMPARE(first.value("init").toBool(), true);
        QVERIFY(!first.contains("selectConfigId"));
        QCOMPARE(store()->getSelectConfigIdFromIni(), -1);

        store()->setSelectConfigId(5);
        QCOMPARE(store()->getSelectConfigId(), 5);
        QCOMPARE(store()->getSelectConfigIdFromIni(), 5);
        QCOMPARE(QSettings(iniPath(Type), QSettings::IniFormat).value("selectConfigId").toInt(), 5);

        // Another model has its own file; the id in memory is the store's, whatever the type.
        store()->setMouseType(MouseType_Falcon);
        QCOMPARE(QSettings(iniPath(MouseType_Falcon), QSettings::IniFormat).value("init").toBool(), true);
        QCOMPARE(store()->getSelectConfigIdFromIni(), -1);
        QCOMPARE(store()->getSelectConfigId(), 5);
        store()->setMouseType(Type);
        QCOMPARE(store()->getSelectConfigIdFromIni(), 5);
    }

    // The USHORT cast is needed because QCOMPARE requires both sides to have the same type as
    // getMousePid's result.
    void accessorsKeepWhatTheyAreGiven()
    {
        store()->setMousePid(0x4219);
        QCOMPARE(store()->getMousePid(), USHORT(0x4219));
        store()->setLoginState(true);
        QVERIFY(store()->getLoginState());
        store()->setLoginState(false);
        QVERIFY(!store()->getLoginState());
        QCOMPARE(store()->getMouseType(), Type);
    }

    // Example "name gap": names 1 and 3 are taken, so the first free numbered name is 2, while ids
    // 1 and 2 are taken, so the id is 3. Name and id are chosen separately. In "names compared
    // exactly", a trailing space or a missing number means neither existing name blocks suffix 1.
    void addConfigTakesFirstFreeNameAndLowestFreeId_data()
    {
        QTest::addColumn<NameById>("existing"); // id -> name
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("empty") << NameById{} << "新配置1" << 1;
        QTest::newRow("name gap") << NameById{{1, "新配置1"}, {2, "新配置3"}} << "新配置2" << 3;
        QTest::newRow("id gap") << NameById{{1, "a"}, {3, "b"}} << "新配置1" << 2;
        QTest::newRow("names compared exactly")
            << NameById{{1, "新配置1 "}, {2, "新配置"}} << "新配置1" << 3;
    }

    // Existing configs are written before addConfig runs, so it has to skip them. The new file
    // must contain the chosen name, the factory's ReportRate 3 and no newline, and exactly one
    // success tip must be shown.
    void addConfigTakesFirstFreeNameAndLowestFreeId()
    {
        QFETCH(NameById, existing);
        QFETCH(QString, name);
        QFETCH(int, id);
        for (auto it = existing.cbegin(); it != existing.cend(); ++it)
            QVERIFY(writeUserConfig(Type, it.key(), it.value()));

        const TransferModel model = store()->addConfig();
        QCOMPARE(model.localId, id);
        QCOMPARE(model.configName, name);
        QCOMPARE(nameInFile(userConfigPath(Type, id)), name);
        // The factory content comes along, written compactly.
        const QJsonObject written = QJsonDocument::fromJson(readRaw(userConfigPath(Type, id))).object();
        QCOMPARE(written.value("MouseDataOfGamingModeV3").toObject().value("ReportRate").toInt(), 3);
        QVERIFY(!readRaw(userConfigPath(Type, id)).contains('\n'));
        QCOMPARE(m_fx->tips().shown(), QStringList{"添加成功/0/2000"});
    }

    // With the 199 numbered names taken, addConfig gives up and returns -1, even though ids are
    // far from used up (998 of them fill the id range in createConfigFailures). No Config200 file
    // is written and only the limit tip appears.
    void addConfigStopsAfter199Names()
    {
        for (int n = 1; n <= 199; ++n)
            QVERIFY(writeUserConfig(Type, n, "新配置" + QString::number(n)));
        const TransferModel model = store()->addConfig();
        QCOMPARE(model.localId, -1);
        QVERIFY(!QFileInfo::exists(userConfigPath(Type, 200)));
        QCOMPARE(m_fx->tips().shown(), QStringList{"文件达到上限/1/2000"});
    }

    // The quiet rows expect the same failure tip as the loud ones, so showTip only silences the
    // success tip, as createConfigQuietlyShowsNoSuccessTip confirms.
    void createConfigFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("showTip");
        QTest::addColumn<QString>("tip");
        QTest::newRow("no factory file") << "factory" << true << "默认文件缺失/1/2000";
        QTest::newRow("all ids taken") << "full" << true << "id申请失败/1/2000";
        QTest::newRow("all ids taken, quiet") << "full" << false << "id申请失败/1/2000";
        QTest::newRow("file not written") << "unwritable" << true << "文件写入失败/1/2000";
        QTest::newRow("file not written, quiet") << "unwritable" << false << "文件写入失败/1/2000";
    }

    // Each fault must leave the app folder byte-for-byte as it was, with no partial file. The
    // returned model still echoes the requested name, with id -1.
    void createConfigFailures()
    {
        QFETCH(QString, fault);
        QFETCH(bool, showTip);
        QFETCH(QString, tip);
        if (fault == "factory") {
            QVERIFY(QFile::remove(factoryConfigPath(Type)));
        } else if (fault == "full") {
            for (int id = 1; id <= 998; ++id)
                QVERIFY(writeUserConfig(Type, id, "c" + QString::number(id)));
            QCOMPARE(getNextConfigId(Type), -1);
        } else {
            // A folder where the lowest free id's file would go: that file cannot be written.
            QVERIFY(QDir().mkpath(userConfigPath(Type, 1)));
        }
        // The snapshot is taken after the fault is set up, so only changes made by createConfig
        // itself count.
        const auto before = snapshotFiles(m_fx->appDir().path());
        const TransferModel model = store()->createConfig("x", showTip);
        QCOMPARE(model.localId, -1);
        QCOMPARE(model.configName, QString("x"));
        QCOMPARE(m_fx->tips().shown(), QStringList{tip});
        QCOMPARE(snapshotFiles(m_fx->appDir().path()), before);
    }

    // With showTip false, success shows no tip at all, and the file can be found by its name under
    // the lowest free id, 1.
    void createConfigQuietlyShowsNoSuccessTip()
    {
        const TransferModel model = store()->createConfig("默认配置", false);
        QCOMPARE(model.localId, 1);
        QCOMPARE(m_fx->tips().count(), 0);
        QCOMPARE(getConfigIdByName(Type, "AFile/ConfigJsonFile", "默认配置"), 1);
    }

    // Config 2 is selected. Renaming config 1 emits nothing. Renaming config 2 emits
    // sig_selectConfigByModel once, carrying the new name and false, and the file's other keys
    // (ReportRate 2) stay untouched.
    void renameConfig()
    {
        QVERIFY(writeUserConfig(Type, 1, "a"));
        QVERIFY(writeUserConfig(Type, 2, "b"));
        store()->setSelectConfigId(2);
        QSignalSpy selected(store(), &MouseConfigControl::sig_selectConfigByModel);

        QVERIFY(store()->renameConfig(1, "first"));
        QCOMPARE(nameInFile(userConfigPath(Type, 1)), QString("first"));
        QCOMPARE(selected.count(), 0);

        QVERIFY(store()->renameConfig(2, "second"));
        QCOMPARE(selected.count(), 1);
        const auto model = selected.at(0).at(0).value<TransferModel>();
        QCOMPARE(model.localId, 2);
        QCOMPARE(model.configName, QString("second"));
        QCOMPARE(selected.at(0).at(1).toBool(), false);
        // The rest of the file stays.
        QCOMPARE(QJsonDocument::fromJson(readRaw(userConfigPath(Type, 2))).object()
                     .value("MouseDataOfGamingModeV3").toObject().value("ReportRate").toInt(), 2);
    }

    // Two failures: an id with no file, and a folder that cannot be written.
    void renameConfigReportsFailure()
    {
        // No such configuration: refused, and no file holding only a name appears.
        QVERIFY(!store()->renameConfig(7, "ghost"));
        QVERIFY(!QFileInfo::exists(userConfigPath(Type, 7)));

        QVERIFY(writeUserConfig(Type, 1, "a"));
        const QByteArray before = readRaw(userConfigPath(Type, 1));
        // Mode 0555 makes the folder unwritable. Root ignores mode bits, which is why the call
        // below runs as an unprivileged user and the test skips when rights cannot be dropped.
        setMode(QFileInfo(userConfigPath(Type, 1)).absolutePath(), 0555);
        {
            AsUnprivilegedUser user(m_fx->appDir().path());
            if (!user.permissionsApply())
                QSKIP("cannot drop root rights here");
            QVERIFY(!store()->renameConfig(1, "b"));
        }
        setMode(QFileInfo(userConfigPath(Type, 1)).absolutePath(), 0755);
        // The failed rename must leave the original bytes in place.
        QCOMPARE(readRaw(userConfigPath(Type, 1)), before);
    }

    // While config 1 is selected, passing false refuses to delete it and shows a tip, and passing
    // true deletes it. The selected id stays 1 after the deletion. Deleting the same id again, or
    // an unknown name, gives two different "not found" tips. Deleting by name works for the
    // unselected "b".
    void deleteConfig()
    {
        QVERIFY(writeUserConfig(Type, 1, "a"));
        QVERIFY(writeUserConfig(Type, 2, "b"));
        store()->setSelectConfigId(1);

        QVERIFY(!store()->deleteConfig(1, false));
        QVERIFY(QFileInfo::exists(userConfigPath(Type, 1)));
        QCOMPARE(m_fx->tips().shown(), QStringList{"不能删除选中配置/1/2000"});

        QVERIFY(store()->deleteConfig(1, true));
        QVERIFY(!QFileInfo::exists(userConfigPath(Type, 1)));
        QCOMPARE(store()->getSelectConfigId(), 1);

        m_fx->tips().clear();
        QVERIFY(!store()->deleteConfig(1, true));
        QCOMPARE(m_fx->tips().shown(), QStringList{"未找到配置/1/2000"});

        m_fx->tips().clear();
        QVERIFY(!store()->deleteConfigByName("nobody", true));
        QCOMPARE(m_fx->tips().shown(), QStringList{"未找到配置文件/1/2000"});
        QVERIFY(store()->deleteConfigByName("b", false));
        QVERIFY(!QFileInfo::exists(userConfigPath(Type, 2)));
    }

    // -1 means no select signal is expected. Only when the stored config file is gone and fallback
    // is allowed does the store build the default config, taking id 1 because no user configs
    // remain. That is the one case where the second signal argument is true.
    void selectConfigFromIni_data()
    {
        QTest::addColumn<bool>("fileKept");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<int>("expectedId"); // -1: nothing selected
        QTest::addColumn<bool>("writeToMouse");
        QTest::newRow("stored file present") << true << false << 3 << false;
        QTest::newRow("stored file present, fallback allowed") << true << true << 3 << false;
        QTest::newRow("file gone, no fallback") << false << false << -1 << false;
        QTest::newRow("file gone, fallback to default") << false << true << 1 << true;
    }

    // After a selection, the ini must hold the id that was signalled.
    void selectConfigFromIni()
    {
        QFETCH(bool, fileKept);
        QFETCH(bool, fallback);
        QFETCH(int, expectedId);
        QFETCH(bool, writeToMouse);
        QVERIFY(writeUserConfig(Type, 3, "three"));
        store()->setSelectConfigId(3);
        if (!fileKept)
            QVERIFY(QFile::remove(userConfigPath(Type, 3)));
        QSignalSpy selected(store(), &MouseConfigControl::sig_selectConfigByModel);

        store()->selectConfigFromIni(fallback, false);
        if (expectedId < 0) {
            QCOMPARE(selected.count(), 0);
            return;
        }
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<TransferModel>().localId, expectedId);
        QCOMPARE(selected.at(0).at(1).toBool(), writeToMouse);
        QCOMPARE(store()->getSelectConfigIdFromIni(), expectedId);
    }

    // An old default config at id 2 (ReportRate 9, with a picture) is thrown away and rebuilt from
    // the factory file (ReportRate 3). Ids 1 and 3 stay taken, so the lowest free id is 2 again.
    // Its picture folder is kept but emptied, and the store emits one change signal and one select
    // signal (true) and shows no tip.
    void selectDefaultConfigRecreatesIt()
    {
        QVERIFY(writeUserConfig(Type, 1, "a"));
        QVERIFY(writeRaw(userConfigPath(Type, 2), configBytes("默认配置", 9)));
        QVERIFY(writeUserConfig(Type, 3, "c"));
        const QString pictures = getPictureFolderPath(Type, "2");
        QVERIFY(writeRaw(pictures + "/drawImage.BMP", "old picture"));
        QSignalSpy changed(store(), &MouseConfigControl::sig_configFileChange);
        QSignalSpy selected(store(), &MouseConfigControl::sig_selectConfigByModel);

        store()->selectDefaultConfig();

        // Made afresh from the factory file under the lowest free id, its pictures cleared.
        QCOMPARE(getConfigIdByName(Type, "AFile/ConfigJsonFile", "默认配置"), 2);
        QCOMPARE(QJsonDocument::fromJson(readRaw(userConfigPath(Type, 2))).object()
                     .value("MouseDataOfGamingModeV3").toObject().value("ReportRate").toInt(), 3);
        QVERIFY(QFileInfo(pictures).isDir());
        QVERIFY(QDir(pictures).isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(selected.count(), 1);
        const auto model = selected.at(0).at(0).value<TransferModel>();
        QCOMPARE(model.localId, 2);
        QCOMPARE(model.configName, QString("默认配置"));
        QCOMPARE(selected.at(0).at(1).toBool(), true);
        QCOMPARE(store()->getSelectConfigId(), 2);
        QCOMPARE(m_fx->tips().count(), 0);
    }

    // Without the factory file nothing can be built, so no selection is made and only the
    // missing-factory tip is shown.
    void selectDefaultConfigWithoutFactoryFileSelectsNothing()
    {
        QVERIFY(QFile::remove(factoryConfigPath(Type)));
        QSignalSpy selected(store(), &MouseConfigControl::sig_selectConfigByModel);
        store()->selectDefaultConfig();
        QCOMPARE(selected.count(), 0);
        QCOMPARE(m_fx->tips().shown(), QStringList{"默认文件缺失/1/2000"});
    }

    // "Config" with no digits, or with non-digits after it, gives 0. A different prefix gives -1.
    void configIdFromFileName_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("id");
        QTest::newRow("Config12") << "Config12" << 12;
        QTest::newRow("Config") << "Config" << 0;
        QTest::newRow("ConfigX") << "ConfigX" << 0;
        QTest::newRow("Profile12") << "Profile12" << -1;
    }

    void configIdFromFileName()
    {
        QFETCH(QString, base);
        QFETCH(int, id);
        QCOMPARE(getConfigIdFromFileName(base), id);
    }

    // Bad or missing data must yield empty or negative results without creating files. Config 1 is
    // not JSON, config 2 has no configName, config 3 does not exist, and config 4 has an empty
    // name. An empty name never matches, yet file 4 still counts as existing. getNextConfigId
    // gives 3 because ids 1, 2, 4 and 5 exist. The name list has 4 entries, one per existing file,
    // including the unnamed ones.
    void queriesLeaveNoFilesBehind()
    {
        QVERIFY(writeRaw(userConfigPath(Type, 1), "not json"));
        QVERIFY(writeRaw(userConfigPath(Type, 2), "{\"other\":1}"));
        QVERIFY(writeUserConfig(Type, 4, ""));
        QVERIFY(writeUserConfig(Type, 5, "five"));
        const auto before = snapshotFiles(m_fx->appDir().path());

        QCOMPARE(getConfigNameFromFile(userConfigPath(Type, 1)), QString());
        QCOMPARE(getConfigNameById(2, Type, "AFile/ConfigJsonFile"), QString());
        QCOMPARE(getConfigNameById(3, Type, "AFile/ConfigJsonFile"), QString());
        QCOMPARE(getConfigNameById(5, Type, "AFile/ConfigJsonFile"), QString("five"));
        QCOMPARE(getConfigIdByName(Type, "AFile/ConfigJsonFile", ""), -1);
        QCOMPARE(getConfigIdByName(Type, "AFile/ConfigJsonFile", "five"), 5);
        QVERIFY(!isConfigNameExists("", Type, "AFile/ConfigJsonFile"));
        QVERIFY(isConfigNameExists("five", Type, "AFile/ConfigJsonFile"));
        QVERIFY(!isConfigIdFileExists(-1, Type, "AFile/ConfigJsonFile"));
        QVERIFY(!isConfigIdFileExists(3, Type, "AFile/ConfigJsonFile"));
        QVERIFY(isConfigIdFileExists(4, Type, "AFile/ConfigJsonFile"));
        QCOMPARE(getNextConfigId(Type), 3);
        QCOMPARE(getConfigNameList(Type).size(), 4);
        QVERIFY(getConfigNameList(Type).contains("five"));
        QCOMPARE(snapshotFiles(m_fx->appDir().path()), before);
    }

    // The device thread makes the default configuration while the user adds one: each must
    // get its own id and file.
    void concurrentCreationsGetDistinctIds()
    {
        // 40 creations run on a second thread while 40 run on the test thread. deviceIds is only
        // read after wait() returns. All 80 ids must be positive and distinct and 80 files must
        // exist. The last device file still holding its own name shows the other thread did not
        // overwrite it.
        constexpr int PerThread = 40;
        QList<int> deviceIds;
        std::unique_ptr<QThread> device(QThread::create([&] {
            for (int i = 0; i < PerThread; ++i)
                deviceIds << store()->createConfig("device" + QString::number(i), false).localId;
        }));
        device->start();
        QList<int> guiIds;
        for (int i = 0; i < PerThread; ++i)
            guiIds << store()->createConfig("gui" + QString::number(i), false).localId;
        QVERIFY(device->wait(60000));

        QSet<int> all;
        for (int id : deviceIds + guiIds) {
            QVERIFY(id > 0);
            all.insert(id);
        }
        QCOMPARE(all.size(), 2 * PerThread);
        QCOMPARE(getConfigNameList(Type).size(), 2 * PerThread);
        QCOMPARE(nameInFile(userConfigPath(Type, deviceIds.last())), QString("device%1").arg(PerThread - 1));
    }

private:
    // Every test uses this same process-wide object.
    static MouseConfigControl *store() { return MouseConfigControl::instance(); }

    std::unique_ptr<StoreFixture> m_fx;
};

QTEST_MAIN(TestMouseConfigControl)
#include "tst_MouseConfigControl.moc"
