#include "common/ChildProcess.h"
#include "common/FileTestSupport.h"

#include <QDateTime>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// A program killed (SIGKILL) while it saves, then started again as the program starts: the
// next start must see the configurations as they were, every file must hold the old or the
// new save, and nothing left behind may hold the start up.

namespace {

const QStringList Names{"甲", "乙", "丙"};

const QString Model = QStringLiteral("ConfigFiles/MouseFile/plover");
const QString Configs = Model + QStringLiteral("/AFile/ConfigJsonFile");

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestInterruptedSaves : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_run.reset(new QTemporaryDir);
        QVERIFY(m_run->isValid());
        m_program = copyProgramInto(QStringLiteral(SAVING_SESSION_PROGRAM), m_run->path());
        QVERIFY(!m_program.isEmpty());
        for (int id = 1; id <= 3; ++id) {
            const QJsonObject config{{"configName", Names.at(id - 1)},
                                     {"MouseDataOfGamingModeV3", QJsonObject{{"ReportRate", "125Hz"}}}};
            QVERIFY(writeRaw(path(Configs + QString("/Config%1.json").arg(id)),
                             QJsonDocument(config).toJson(QJsonDocument::Compact)));
        }
    }
    void cleanup() { m_run.reset(); }

    void killedWhileSavingThenStarted_data()
    {
        QTest::addColumn<int>("stopInRename"); // 0: killed after a number of saves instead
        QTest::addColumn<int>("savesBeforeKill");
        // Each round saves a configuration, the selection file and the account ini, so the
        // kills inside a rename fall on all three kinds of file.
        for (int rename = 1; rename <= 9; ++rename)
            QTest::addRow("inside rename %d", rename) << rename << 0;
        for (int saves = 1; saves <= 8; ++saves)
            QTest::addRow("after %d rounds", saves) << 0 << saves;
    }

    void killedWhileSavingThenStarted()
    {
        QFETCH(int, stopInRename);
        QFETCH(int, savesBeforeKill);
        {
            QMap<QByteArray, QByteArray> env = userEnvironment();
            if (stopInRename > 0)
                env.insert("STOP_IN_RENAME", QByteArray::number(stopInRename));
            ChildProcess saver(m_program, {"save"}, env);
            QVERIFY(saver.started());
            if (stopInRename > 0) {
                QVERIFY2(saver.waitUntilStopped(), "the save loop ended before its rename");
            } else {
                for (int i = 0; i < savesBeforeKill; ++i)
                    QVERIFY(!saver.readLine().isNull());
            }
            saver.killNow();
        }
        // Killed inside a rename, the complete temporary of that save is still there.
        if (stopInRename > 0)
            QVERIFY2(!unexpectedFiles().isEmpty(), "no leftover to test the start against");
        verifyEveryFileIsAWholeSave();

        const QJsonObject seen = startUp();
        QCOMPARE(sorted(seen.value("names").toVariant().toStringList()), sorted(Names));
        QCOMPARE(unexpectedFiles(), QStringList());
        verifyEveryFileIsAWholeSave();
    }

    void lockLeftByKilledWriterDoesNotHoldUpStart()
    {
        // A writer killed between creating the lock and writing its id into it leaves it
        // empty; QLockFile alone would wait until such a lock is 30 s old.
        const QStringList locks{path("ConfigFiles/MouseFile/osprey/MouseSetting.ini.lock"),
                                path(Model + "/MouseSetting.ini.lock")};
        for (const QString &lock : locks)
            QVERIFY(writeRaw(lock, QByteArray()));
        const QDateTime planted = QDateTime::currentDateTime();

        startUp();
        for (const QString &lock : locks)
            QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock));
        QCOMPARE(QSettings(path("ConfigFiles/MouseFile/osprey/MouseSetting.ini"), QSettings::IniFormat)
                     .value("init").toString(),
                 QString("true"));
        QCOMPARE(QSettings(path(Model + "/MouseSetting.ini"), QSettings::IniFormat).value("init").toString(),
                 QString("true"));
        // Started while the lock was still young, so it was not waited out.
        QVERIFY(QDateTime::currentDateTime() < planted.addSecs(30));
    }

    void lockOfRunningWriterIsRespected()
    {
        QVERIFY(QDir().mkpath(path(Model)));
        QLockFile held(path(Model + "/MouseSetting.ini.lock"));
        QVERIFY(held.tryLock(0));
        startUp();
        QVERIFY(QFileInfo::exists(path(Model + "/MouseSetting.ini.lock")));
        QVERIFY(!QFileInfo::exists(path(Model + "/MouseSetting.ini")));
    }

private:
    QString path(const QString &relative) const { return m_run->filePath(relative); }

    QMap<QByteArray, QByteArray> userEnvironment() const
    {
        return {{"HOME", QFile::encodeName(path("home"))},
                {"XDG_CONFIG_HOME", QFile::encodeName(path("config"))},
                {"TMPDIR", QFile::encodeName(m_run->path())}};
    }

    QJsonObject startUp()
    {
        ChildProcess start(m_program, {"start"}, userEnvironment());
        if (!start.started())
            return QJsonObject();
        const int code = start.exitCode(120000);
        const QByteArray out = start.readAll();
        if (code != 0) {
            qWarning() << "start ended with" << code << out;
            return QJsonObject();
        }
        return QJsonDocument::fromJson(out.trimmed()).object();
    }

    // Files of the configuration tree and the system folder that are none of the files
    // they are meant to hold (locks aside: a lock of no live process is harmless).
    QStringList unexpectedFiles() const
    {
        static const QRegularExpression meant(QStringLiteral("^(Config[0-9]+\\.json|MouseSetting\\.ini|system\\.ini|.*\\.lock)$"));
        QStringList found;
        for (const QString &folder : {path("ConfigFiles"), path("system")}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                if (!meant.match(it.fileName()).hasMatch())
                    found << it.filePath().mid(m_run->path().size() + 1);
            }
        }
        return found;
    }

    // Each file holds a whole save: the one before the kill or the one the kill cut short.
    void verifyEveryFileIsAWholeSave()
    {
        for (int id = 1; id <= 3; ++id) {
            const QJsonObject config =
                QJsonDocument::fromJson(readRaw(path(Configs + QString("/Config%1.json").arg(id)))).object();
            QCOMPARE(config.value("configName").toString(), Names.at(id - 1));
            QVERIFY(config.value("MouseDataOfGamingModeV3").isObject());
        }
        const QString selection = path(Model + "/MouseSetting.ini");
        if (QFileInfo::exists(selection)) {
            QSettings ini(selection, QSettings::IniFormat);
            QCOMPARE(ini.value("init").toString(), QString("true"));
            if (ini.contains("selectConfigId"))
                QVERIFY(QStringList({"1", "2", "3"}).contains(ini.value("selectConfigId").toString()));
        }
        const QString account = path("system/system.ini");
        if (QFileInfo::exists(account)) {
            QSettings ini(account, QSettings::IniFormat);
            QVERIFY(QRegularExpression("^nick-[0-9]{6}$").match(ini.value("INFO/nickName").toString()).hasMatch());
        }
    }

    QScopedPointer<QTemporaryDir> m_run;
    QString m_program;
};

QTEST_GUILESS_MAIN(TestInterruptedSaves)
#include "tst_InterruptedSaves.moc"
