#include "common/AppDirFixture.h"
#include "common/ChildProcess.h"
#include "common/FileTestSupport.h"
#include "profile/FileHelpers.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/OperateIni.h"
#include "profile/PathHelpers.h"
#include "profile/SystemIniPath.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>

// A write that fails half-way, as on a full disk: the file size limit of the writing process
// lies below the size of what it writes. Every writer must then report failure and leave the
// file it was replacing whole.

namespace {

constexpr int Type = MouseType_Heron;

using Writer = std::function<bool()>;

// A configuration with enough in it that its rewrite is far larger than any lock file.
QByteArray bigConfig()
{
    QJsonObject object{{"configName", "我的配置"}, {"pad", QString(4000, QLatin1Char('p'))}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray bigMacro()
{
    QJsonObject object{{"Name", "宏"}, {"MacroType", 0}, {"pad", QString(4000, QLatin1Char('m'))}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray bigIni()
{
    return "[INFO]\nemail=a@b.c\nnickName=" + QByteArray(4000, 'n') + "\n";
}

} // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(std::function<QString()>)

class TestFailedWrites : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_app.reset(new AppDirFixture); }
    void cleanup() { m_app.reset(); }

    void writeCutShortKeepsOldFileAndFails_data()
    {
        // Paths are asked for inside the test, once its application folder is in place.
        QTest::addColumn<std::function<QString()>>("path");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<Writer>("writer");

        const std::function<QString()> config = [] { return currentConfigJsonFilePath(Type, 1); };
        const std::function<QString()> macro = [] { return getMacroFilesPath("默认文件夹") + "/m.json"; };
        QTest::newRow("configuration object") << config << bigConfig() << Writer([config] {
            return JsonHandle::writeJsonObject(config(), QJsonObject{{"pad", QString(4000, QLatin1Char('q'))}});
        });
        QTest::newRow("profile record") << config << bigConfig() << Writer([] {
            MouseCommonStruct record;
            record.mouseType = Type;
            return JsonHandle::setMouseCommonStruct(record, Type, 1);
        });
        QTest::newRow("profile record with macros") << config << bigConfig() << Writer([] {
            MouseCommonStruct record;
            record.mouseType = Type;
            MacroCommonStruct macro;
            macro.name = "m";
            return JsonHandle::setMouseCommonStructAndMacros(record, {{LeftKey, macro}, {PullDownMacro1, macro}}, Type, 1);
        });
        QTest::newRow("legacy settings area") << config << bigConfig() << Writer([] {
            return JsonHandle::setGunShootStruct(JsonHandle::defaultGunShootRecord(Type), Type, 1);
        });
        QTest::newRow("macro number") << macro << bigMacro() << Writer([macro] {
            return JsonHandle::setIntValue(macro(), "MacroType", 2);
        });
        QTest::newRow("downloaded file") << macro << bigMacro() << Writer([macro] {
            return writeFile(QFileInfo(macro()), QByteArray(4000, 'x'), true);
        });
        QTest::newRow("settings ini") << std::function<QString()>(systemIniPath) << bigIni() << Writer([] {
            OperateIni ini;
            ini.Open(systemIniPath());
            return ini.SetValue("/INFO/email", "new@b.c");
        });
    }

    void writeCutShortKeepsOldFileAndFails()
    {
        QFETCH(std::function<QString()>, path);
        QFETCH(QByteArray, old);
        QFETCH(Writer, writer);
        const QString file = path();
        QVERIFY(file.startsWith(m_app->path()));
        QVERIFY(writeRaw(file, old));

        QCOMPARE(runWithFileSizeLimit(rlim_t(old.size() / 2), writer), 0);
        QCOMPARE(readRaw(file), old);
        // Nothing of the failed write is left beside the file.
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(file).fileName()});

        // The same writer with room to write succeeds: the failure above was the limit's.
        QCOMPARE(runWithFileSizeLimit(RLIM_INFINITY, writer), 1);
        QVERIFY(readRaw(file) != old);
    }

private:
    QScopedPointer<AppDirFixture> m_app;
};

QTEST_GUILESS_MAIN(TestFailedWrites)
#include "tst_FailedWrites.moc"
