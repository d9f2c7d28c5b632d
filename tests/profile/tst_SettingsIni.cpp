/*
 * Tests the INI-backed settings layer. OperateIni, OperateToken, OpConfPath and OpFunConfFile
 * write into the system.ini under the fixture's application folder, and IniFile's writer and
 * reader are compared against what QSettings writes and reads for the same keys and bytes. init
 * gives each test a fresh AppDirFixture and points TokenProtection's key folder inside it, and
 * cleanup undoes both, so no test sees another's files. Most tests drive the wrappers and then
 * inspect the file raw through QSettings or readFile, or write raw bytes first and read them back
 * through the wrappers. The token tests also check that neither the file nor the log holds the
 * token in clear, and that the key file is readable only by its owner.
 */
#include "common/AppDirFixture.h"
#include "common/ChildProcess.h"
#include "common/FileTestSupport.h"
#include "platform/AppDir.h"
#include "platform/TokenProtection.h"
#include "platform/ini/IniFile.h"
#include "profile/OLEDStateRecord.h"
#include "profile/OpConfPath.h"
#include "profile/OpFunConfFile.h"
#include "profile/OperateIni.h"
#include "profile/OperateToken.h"
#include "profile/SystemIniPath.h"

#include <QFile>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QSettings>
#include <QtTest>

namespace {

// Collects the names of the class's own Q_INVOKABLE methods in meta-object order, which follows
// declaration order, so the callers compare both the set and the order.
QStringList invokableNames(const QMetaObject &mo)
{
    QStringList names;
    // Starting at methodOffset skips everything inherited from QObject, such as deleteLater.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        // The Method type leaves out signals, slots and constructors.
        if (m.methodType() == QMetaMethod::Method)
            names << QString::fromLatin1(m.name());
    }
    return names;
}

// Gives an empty array when the file cannot be opened, so a later contains() check on a missing
// file fails instead of erroring.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Global because a Qt message handler is a plain function with no context pointer; the token test
// clears it before installing the handler.
QStringList capturedLog;
// Keeps only the message text; the type and context are dropped.
void captureHandler(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    capturedLog << msg;
}

} // namespace

class TestSettingsIni : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture.reset(new AppDirFixture);
        // The key file is then created inside the fixture and disappears with it.
        TokenProtection::setKeyDirectoryForTesting(m_fixture->filePath(QStringLiteral("userconfig")));
    }
    void cleanup()
    {
        // The override is cleared before the fixture is destroyed, because the key folder lives
        // inside the fixture.
        TokenProtection::setKeyDirectoryForTesting(QString());
        m_fixture.reset();
    }

    void systemIniLivesUnderSystemFolder()
    {
        // The system INI sits at <application folder>/system/system.ini.
        QCOMPARE(systemIniPath(), m_fixture->path() + QStringLiteral("/system/system.ini"));
    }

    // OperateIni has two sentinels: one for an object that has not been opened, and "NULL" for an
    // absent key after Open.
    void operateIniSentinelsBeforeOpenAndForAbsentKeys()
    {
        OperateIni ini;
        QCOMPARE(ini.GetValue(QStringLiteral("/INFO/email")), QStringLiteral("key error or unInit obj"));
        ini.SetValue(QStringLiteral("/INFO/email"), QStringLiteral("x")); // ignored, nothing open
        // The fixture is fresh, so the file may not exist yet when it is opened.
        ini.Open(systemIniPath());
        // The SetValue made before Open left nothing behind, so the key still reads as absent.
        QCOMPARE(ini.GetValue(QStringLiteral("/INFO/email")), QStringLiteral("NULL"));
        ini.SetValue(QStringLiteral("/INFO/email"), QStringLiteral("a@b.c"));
        QCOMPARE(ini.GetValue(QStringLiteral("/INFO/email")), QStringLiteral("a@b.c"));
    }

    // invokeMethod by name, as in the next test, fails for any name missing from these lists, so
    // each getter and setter spelling is pinned exactly as declared.
    void invokablesInDeclaredOrder()
    {
        QCOMPARE(invokableNames(OperateToken::staticMetaObject),
                 QStringList({"GetToken", "GetEmail", "GetNickName", "SetToken", "SetEmail", "SetNickName"}));
        QCOMPARE(invokableNames(OpConfPath::staticMetaObject),
                 QStringList({"GetMidWebUrl", "GetMidFilePath", "GetMidFloderPath", "GetMidAppPath",
                              "SetMidWebUrl", "SetMidFilePath", "SetMidFolderPath", "SetMidAppPath",
                              "GetSliderUpWebUrl", "GetSliderUpFilePath", "GetSliderUpFloderPath",
                              "GetSliderUpAppPath", "SetSliderUpWebUrl", "SetSliderUpFilePath",
                              "SetSliderUpFolderPath", "SetSliderUpAppPath", "GetSliderDownWebUrl",
                              "GetSliderDownFilePath", "GetSliderDownFloderPath", "GetSliderDownAppPath",
                              "SetSliderDownWebUrl", "SetSliderDownFilePath", "SetSliderDownFolderPath",
                              "SetSliderDownAppPath", "SetDefault"}));
        QCOMPARE(invokableNames(OpFunConfFile::staticMetaObject),
                 QStringList({"SetMidKeyVal", "SetMidWheelVal", "SetSideDownkeyVal", "SetSideUpkeyVal",
                              "SetSideWheel", "SetDefault"}));
        // OpFunConfFile exposes its getters as properties, not as invokables.
        const QMetaObject &mo = OpFunConfFile::staticMetaObject;
        QStringList props;
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
            // Every property is read-only; changes go through the invokable setters.
            QVERIFY(!mo.property(i).isWritable());
            props << QString::fromLatin1(mo.property(i).name());
        }
        QCOMPARE(props, QStringList({"GetMidKeyVal", "GetMidWheelVal", "GetSideDownkeyVal", "GetSideUpkeyVal",
                                     "GetSideWheel"}));
    }

    // The write and the read both go through the meta-object, so the setter must reach system.ini
    // and the getter must read it back.
    void invokeByNameReachesTheFile()
    {
        OpConfPath paths;
        QVERIFY(QMetaObject::invokeMethod(&paths, "SetMidWebUrl", Q_ARG(QString, QStringLiteral("https://x.y/"))));
        QString got;
        QVERIFY(QMetaObject::invokeMethod(&paths, "GetMidWebUrl", Q_RETURN_ARG(QString, got)));
        QCOMPARE(got, QStringLiteral("https://x.y/"));
    }

    void keysAndGroupsAsWritten()
    {
        {
            OperateToken token;
            token.SetEmail(QStringLiteral("e@x.org"));
            token.SetNickName(QStringLiteral("昵称"));
            OpConfPath paths;
            paths.SetMidWebUrl(QStringLiteral("w1"));
            paths.SetMidFilePath(QStringLiteral("f1"));
            paths.SetMidFolderPath(QStringLiteral("d1"));
            paths.SetMidAppPath(QStringLiteral("a1"));
            paths.SetSliderUpWebUrl(QStringLiteral("w2"));
            paths.SetSliderUpFilePath(QStringLiteral("f2"));
            paths.SetSliderUpFolderPath(QStringLiteral("d2"));
            paths.SetSliderUpAppPath(QStringLiteral("a2"));
            paths.SetSliderDownWebUrl(QStringLiteral("w3"));
            paths.SetSliderDownFilePath(QStringLiteral("f3"));
            paths.SetSliderDownFolderPath(QStringLiteral("d3"));
            paths.SetSliderDownAppPath(QStringLiteral("a3"));
            OpFunConfFile fun;
            fun.SetMidKeyVal(QStringLiteral("k1"));
            fun.SetMidWheelVal(QStringLiteral("k2"));
            fun.SetSideDownkeyVal(QStringLiteral("k3"));
            fun.SetSideUpkeyVal(QStringLiteral("k4"));
            fun.SetSideWheel(QStringLiteral("k5"));
        }
        QSettings raw(systemIniPath(), QSettings::IniFormat);
        // UTF-8 is set so that the nickname compares as text.
        raw.setIniCodec("UTF-8");
        // INFO holds e-mail and nickname (no token is set here), PATH holds the twelve path keys,
        // and SET holds the five function keys, each under its snake_case or mixed-case name.
        const QStringList expected = {
            "INFO/email", "INFO/nickName",
            "PATH/mid_app_path", "PATH/mid_file_path", "PATH/mid_folder_path", "PATH/mid_web_url",
            "PATH/slider_down_app_path", "PATH/slider_down_file_path", "PATH/slider_down_folder_path",
            "PATH/slider_down_web_url", "PATH/slider_up_app_path", "PATH/slider_up_file_path",
            "PATH/slider_up_folder_path", "PATH/slider_up_web_url",
            "SET/Mid_key", "SET/Mid_wheel", "SET/Side_downkey", "SET/Side_upkey", "SET/Side_wheel"};
        // allKeys order is not part of the contract, so both lists are sorted before comparing.
        QStringList keys = raw.allKeys();
        keys.sort();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        QCOMPARE(keys, sortedExpected);
        // Spot checks that the last setter of each group wrote to its own key and not to a
        // neighbour's.
        QCOMPARE(raw.value("PATH/slider_down_folder_path").toString(), QStringLiteral("d3"));
        QCOMPARE(raw.value("SET/Side_upkey").toString(), QStringLiteral("k4"));
        QCOMPARE(raw.value("INFO/nickName").toString(), QStringLiteral("昵称"));
        QVERIFY(readFile(systemIniPath()).contains("nickName=\xe6\x98\xb5\xe7\xa7\xb0")); // UTF-8 on disk
    }

    // Ini files are written by our own code but read by QSettings: whatever we write must read
    // back exactly as the same value written by QSettings itself.
    void iniWriteReadsBackLikeQSettingsOwn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("utf8");
        // Each of these characters has a meaning in QSettings' INI syntax and must be escaped or
        // quoted.
        const QString nasty = QStringLiteral("a\"b\\c,d;e=f");
        QTest::newRow("plain") << "INFO/email" << QVariant("a@b.c") << true;
        QTest::newRow("chinese, utf-8") << "INFO/nickName" << QVariant("昵称 😀") << true;
        // The same text with no codec exercises the writer's non-UTF-8 encoding of characters
        // outside ASCII.
        QTest::newRow("chinese, no codec") << "INFO/nickName" << QVariant("昵称 😀") << false;
        QTest::newRow("quotes, backslash, separators") << "PATH/mid_file_path" << QVariant(nasty) << true;
        QTest::newRow("outer spaces") << "PATH/x" << QVariant("  x  ") << true;
        // QSettings treats a leading @ as the start of a typed value, so a string that begins with
        // @ must be escaped to read back as plain text.
        QTest::newRow("at sign") << "PATH/x" << QVariant("@Invalid()") << true;
        QTest::newRow("control characters")
            << "PATH/x" << QVariant(QString::fromUtf8("l1\nl2\t\x7f", 7) + QChar(0) + "1a") << false;
        QTest::newRow("empty") << "SET/Mid_key" << QVariant(QString()) << true;
        // A key with no group lands in QSettings' General section.
        QTest::newRow("number") << "selectConfigId" << QVariant(42) << false;
        QTest::newRow("flag") << "init" << QVariant(true) << false;
        QTest::newRow("list") << "PATH/list" << QVariant(QStringList{"a", "b,c", "@d"}) << true;
        // An explicit length is needed because the data starts with a NUL.
        QTest::newRow("bytes") << "PATH/bytes" << QVariant(QByteArray("\x00\xff(a)", 6)) << true;
        QTest::newRow("other type") << "PATH/when" << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))) << true;
        // Non-ASCII, space and % in a key name must be escaped the way QSettings escapes names.
        QTest::newRow("key of odd characters") << "PATH/我的 键%x" << QVariant("v") << true;
        QTest::newRow("key three deep") << "PATH/sub/key" << QVariant("v") << true;
        // A group literally called General collides with the section that holds keys without a
        // group, so it must be written the way QSettings spells it.
        QTest::newRow("group named General") << "General/key" << QVariant("v") << true;
    }

    void iniWriteReadsBackLikeQSettingsOwn()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, utf8);
        const char *codec = utf8 ? "UTF-8" : nullptr;
        const QString ours = m_fixture->filePath("ours.ini");
        const QString theirs = m_fixture->filePath("theirs.ini");
        // Both files start with the same grouped and top-level entry, so the write must also keep
        // what was already there; each QSettings writes to disk when its scope ends.
        for (const QString &path : {ours, theirs}) {
            QSettings before(path, QSettings::IniFormat);
            before.setValue("INFO/token", "kept");
            before.setValue("top", "kept too");
        }
        // Only this call differs between the two files: IniFile writes one, and QSettings writes
        // the other in the block below.
        QVERIFY(IniFile::setValue(ours, key, value, codec));
        {
            QSettings qt(theirs, QSettings::IniFormat);
            if (codec)
                qt.setIniCodec(codec);
            qt.setValue(key, value);
        }
        QSettings readOurs(ours, QSettings::IniFormat);
        QSettings readTheirs(theirs, QSettings::IniFormat);
        if (codec) {
            readOurs.setIniCodec(codec);
            readTheirs.setIniCodec(codec);
        }
        // The file must parse without a format error before the key and value comparison means
        // anything.
        QCOMPARE(readOurs.status(), QSettings::NoError);
        // Keys are compared in QSettings' own order and every value is compared, so any difference
        // in escaping or typing shows up as a mismatch.
        QCOMPARE(readOurs.allKeys(), readTheirs.allKeys());
        for (const QString &k : readTheirs.allKeys())
            QCOMPARE(readOurs.value(k), readTheirs.value(k));
    }

    // Logins of one user after another as the account dialog stores them (token, e-mail and
    // nickname through one OperateToken), on tmpfs, where two writes that leave files of the
    // same size can share one time stamp.
    void quickWritesOnTmpfsKeepEveryValue()
    {
        // The /dev/shm template puts the folder on tmpfs, where the same-size, same-timestamp case
        // in the comment above can happen.
        QTemporaryDir fast(QStringLiteral("/dev/shm/corvo-ini-XXXXXX"));
        QVERIFY(fast.isValid());
        // Every wrapper now resolves its files here; the last line of the test points them back at
        // the fixture.
        AppDir::setPathForTesting(fast.path());
        OpConfPath paths;
        // Written once before the loop, it must survive all 300 rounds of unrelated writes.
        paths.SetMidAppPath(QStringLiteral("/opt/app"));
        for (int round = 0; round < 300; ++round) {
            // Zero-padding keeps every value the same length (round 7 gives "007", round 123 gives
            // "123"), so each round leaves system.ini at the same size.
            const QString n = QString::asprintf("%03d", round);
            const QString email = QStringLiteral("user%1@example.org").arg(n);
            const QString nick = QStringLiteral("nick%1").arg(n);
            const QString token = QStringLiteral("token-%1-abcdefghijklmnop").arg(n);
            {
                OperateToken login;
                login.SetToken(token);
                login.SetEmail(email);
                login.SetNickName(nick);
            }
            // Alternates 2 and 3 (round 0 gives 2, round 1 gives 3), one digit each, so
            // OLEDStateRecord.ini also keeps its size between rounds.
            const int oledState = 2 + round % 2;
            writeOLEDState(oledState);

            const QByteArray disk = readFile(systemIniPath());
            const QByteArray where = "round " + n.toLatin1() + ":\n" + disk;
            // The newline on each side demands the whole line, not a prefix of a longer value.
            QVERIFY2(disk.contains("\nemail=" + email.toUtf8() + '\n'), where.constData());
            QVERIFY2(disk.contains("\nnickName=" + nick.toUtf8() + '\n'), where.constData());
            QVERIFY2(disk.contains("\nmid_app_path=/opt/app\n"), where.constData());
            QVERIFY(readFile(fast.filePath("OLEDStateRecord.ini")).contains("OLEDState=" + QByteArray::number(oledState)));
            // A new OperateToken reads the file afresh, while `paths` has lived since before the
            // loop and must still see its value.
            OperateToken reader;
            QCOMPARE(reader.GetEmail(), email);
            QCOMPARE(reader.GetNickName(), nick);
            QCOMPARE(reader.GetToken(), token);
            QCOMPARE(paths.GetMidAppPath(), QStringLiteral("/opt/app"));
            QCOMPARE(readOLEDState(), oledState);
        }
        AppDir::setPathForTesting(m_fixture->path());
    }

    // Lines QSettings reads but never writes itself: a later write keeps them as they were.
    void keysQSettingsNeverWritesAreCopiedThrough_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("leading backslash") << QByteArray("\\size=1") << QByteArray("[General]");
        QTest::newRow("empty key") << QByteArray("=5") << QByteArray("[General]");
        QTest::newRow("empty key in a group") << QByteArray("=4") << QByteArray("[INFO]");
        QTest::newRow("leading backslash in a group") << QByteArray("\\x=a, b") << QByteArray("[INFO]");
        QTest::newRow("doubled backslash") << QByteArray("c\\\\d=\"q\"") << QByteArray("[g]");
    }

    void keysQSettingsNeverWritesAreCopiedThrough()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, section);
        const QString path = m_fixture->filePath("odd.ini");
        // The file holds a section header, the odd line and a normal key after it.
        QVERIFY(writeRaw(path, section + '\n' + line + "\nkept=1\n"));
        // One write goes into a group with UTF-8 and one top-level write goes in without a codec
        // argument, so both code paths rewrite the file.
        QVERIFY(IniFile::setValue(path, QStringLiteral("INFO/email"), QStringLiteral("a@b.c"), "UTF-8"));
        QVERIFY(IniFile::setValue(path, QStringLiteral("added"), 2));
        const QByteArray written = readFile(path);
        QVERIFY2(written.contains(section + '\n'), written.constData());
        // The odd line must come through byte for byte, as a whole line.
        QVERIFY2(written.contains('\n' + line + '\n'), written.constData());
        // No key QSettings cannot name may be turned into an invalid value.
        QVERIFY2(!written.contains("@Invalid()"), written.constData());
        // Read as QSettings reads it: the odd key is still there with its value.
        const QString original = m_fixture->filePath("original.ini");
        // A file holding only the odd line shows which keys QSettings itself derives from it.
        QVERIFY(writeRaw(original, section + '\n' + line + '\n'));
        const QSettings before(original, QSettings::IniFormat);
        const QSettings after(path, QSettings::IniFormat);
        for (const QString &key : before.allKeys())
            QVERIFY2(after.allKeys().contains(key), qPrintable(key));
        // The copied-through line must not disturb the value written next to it.
        QCOMPARE(IniFile::value(path, QStringLiteral("INFO/email"), QVariant(), "UTF-8").toString(), QStringLiteral("a@b.c"));
    }

    // The reader gives what QSettings gives for the same bytes.
    void readsLikeQSettings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("groups and general") << QByteArray("[General]\na=1\n[INFO]\nemail=x@y\n") << true;
        QTest::newRow("no section header") << QByteArray("a=1\nb = 2 \n") << false;
        QTest::newRow("comments") << QByteArray("; c\n[g]\n;k=v\na=1 ; tail\nb=\"x;y\"\n") << true;
        QTest::newRow("quotes and spaces") << QByteArray("a=\"  x  \"\nb=  y  \nc=\"a\" \"b\"\n") << true;
        QTest::newRow("lists") << QByteArray("a=1, 2 ,3\nb=\"x,y\"\nc=@a, b\nd=@Invalid()\ne=, \n") << true;
        QTest::newRow("escapes") << QByteArray("a=\\x41\\x42g\\101\\n\\t\\\"\\\\\\?\\q\nb=\\x2603\nc=\\\n") << false;
        QTest::newRow("continued line") << QByteArray("a=one\\\n two\nb=x\\\r\ny\n") << true;
        QTest::newRow("carriage returns") << QByteArray("[g]\r\na=1\r\nb=2\r\n") << true;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[g]\nn=\xE6\x98\xB5\n") << false;
        QTest::newRow("utf-8 text") << QByteArray("n=\xE6\x98\xB5 \xE7\xA7\xB0\n") << true;
        QTest::newRow("latin-1 text") << QByteArray("n=\xE4\xF6\n") << false;
        QTest::newRow("section twice") << QByteArray("[g]\na=1\n[h]\nb=2\n[g]\na=3\nc=4\n") << true;
        QTest::newRow("general spelled") << QByteArray("[general]\na=1\n[%General]\nb=2\n[ g ]\nc=3\n") << true;
        QTest::newRow("escaped names") << QByteArray("[a%20b]\nk%U6635=1\nsub\\key=2\n%zz=3\n") << true;
        // Stored streams ("@Variant(") read as absent: tst_IniFile.
        QTest::newRow("types") << QByteArray("r=@Rect(1 2 3 4)\ns=@Size(5 6)\np=@Point(7 8)\nb=@ByteArray(a\\0b)\n"
                                             "t=@String(x)\nat=@@x\n") << true;
        // Lines with a leading backslash or an empty key, both before and after a group header.
        QTest::newRow("odd keys") << QByteArray("\\size=1\n=5\n[g]\n=4\n\\x=3\nok=2\n") << true;
        QTest::newRow("key without value") << QByteArray("a=\nb= \n") << true;
        // An unterminated section header and a line without '='.
        QTest::newRow("format errors") << QByteArray("[g\nnovalue\na=1\n") << true;
    }

    void readsLikeQSettings()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, utf8);
        const char *codec = utf8 ? "UTF-8" : nullptr;
        const QString path = m_fixture->filePath("read.ini");
        QVERIFY(writeRaw(path, text));
        QSettings qt(path, QSettings::IniFormat);
        if (codec)
            qt.setIniCodec(codec);
        // The expected map comes from QSettings reading the same bytes with the same codec.
        QVariantMap expected;
        // Keys QSettings lists but cannot give (contains("") is true, value("") refuses).
        for (const QString &key : qt.allKeys()) {
            if (!key.isEmpty() && qt.contains(key))
                expected.insert(key, qt.value(key));
        }
        QVariantMap read;
        // Both sides are maps, so only key names and values matter, not their order.
        for (const QString &key : IniFile::keys(path, codec))
            read.insert(key, IniFile::value(path, key, QVariant(), codec));
        QCOMPARE(read, expected);
    }

    // SetDefault stores empty strings; it does not remove the keys, so the getters give "" instead
    // of the absent sentinel.
    void pathSetDefaultGivesEmptyNotNull()
    {
        OpConfPath paths;
        // Before any write, the absent key reads as the "NULL" sentinel.
        QCOMPARE(paths.GetSliderUpAppPath(), QStringLiteral("NULL"));
        paths.SetSliderUpAppPath(QStringLiteral("/bin/x"));
        paths.SetDefault();
        QCOMPARE(paths.GetMidWebUrl(), QString(""));
        QCOMPARE(paths.GetSliderUpAppPath(), QString(""));
        QCOMPARE(paths.GetSliderDownFloderPath(), QString(""));
    }

    // The reader exists before the writer stores anything, yet sees the new value, so the getters
    // read the file on each call.
    void pathGetterSeesOtherWriters()
    {
        OpConfPath reader;
        QCOMPARE(reader.GetMidAppPath(), QStringLiteral("NULL"));
        OpConfPath writer;
        writer.SetMidAppPath(QStringLiteral("/opt/app"));
        QCOMPARE(reader.GetMidAppPath(), QStringLiteral("/opt/app"));
    }

    void formatFunctionValue_data()
    {
        // A stored value splits on '-' into exactly three parts: name, index and tag. The result
        // is a JSON object with the index unquoted, and any other shape gives an empty string.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("validJson");
        QTest::newRow("three parts") << "macro-3-key" << "{\"name\":\"macro\",\"index\":3,\"tag\":\"key\"}" << true;
        // Two or four parts, and the absent sentinel, all give "".
        QTest::newRow("two parts") << "macro-3" << "" << false;
        QTest::newRow("four parts") << "a-1-b-c" << "" << false;
        QTest::newRow("absent") << "NULL" << "" << false;
        QTest::newRow("empty index kept") << "macro--key" << "{\"name\":\"macro\",\"index\":,\"tag\":\"key\"}" << false;
        // Quotes and backslashes inside a part are escaped in the JSON text.
        QTest::newRow("quote in name") << "a\"b-2-t" << "{\"name\":\"a\\\"b\",\"index\":2,\"tag\":\"t\"}" << true;
        QTest::newRow("backslash in tag") << "n-2-c:\\x" << "{\"name\":\"n\",\"index\":2,\"tag\":\"c:\\\\x\"}" << true;
        // The name contains quotes, colons and commas but no '-', so the split gives name
        // `x","index":9,"evil":"`, index 1 and tag t. Escaping keeps all of it inside the name
        // string, so the object still has three members.
        QTest::newRow("injection in name")
            << "x\",\"index\":9,\"evil\":\"-1-t" << "{\"name\":\"x\\\",\\\"index\\\":9,\\\"evil\\\":\\\"\",\"index\":1,\"tag\":\"t\"}"
            << true;
        // The index must be a number; text that would add a member instead gives "".
        QTest::newRow("non-number index") << "n-1,\"e\":2-t" << "" << false;
        // Non-ASCII parts pass through unescaped.
        QTest::newRow("chinese") << "打开-0-网页" << "{\"name\":\"打开\",\"index\":0,\"tag\":\"网页\"}" << true;
    }

    void formatFunctionValue()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QFETCH(bool, validJson);
        const QString got = OpFunConfFile::formatFunctionValue(stored);
        QCOMPARE(got, expected);
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(got.toUtf8(), &err);
        // Rows marked validJson must parse as an object, and every other row must not.
        QCOMPARE(err.error == QJsonParseError::NoError && doc.isObject(), validJson);
        if (validJson)
            QCOMPARE(doc.object().size(), 3);
    }

    void funPropertiesReadFormattedAndSetDefault()
    {
        OpFunConfFile fun;
        // Unset, the property gives an empty string, not the "NULL" the plain getters return.
        QCOMPARE(fun.property("GetSideWheel").toString(), QString());
        fun.SetSideWheel(QStringLiteral("macro-3-key"));
        QCOMPARE(fun.property("GetSideWheel").toString(), QStringLiteral("{\"name\":\"macro\",\"index\":3,\"tag\":\"key\"}"));
        fun.SetDefault();
        QCOMPARE(fun.GetSideWheel(), QString());
        OpConfPath check;
        Q_UNUSED(check);
        // Read raw: SetDefault wrote Mid_key as an empty value, so the "absent" default is not
        // returned.
        QSettings raw(systemIniPath(), QSettings::IniFormat);
        QCOMPARE(raw.value("SET/Mid_key", "absent").toString(), QString(""));
    }

    void tokenAbsentReadsNull()
    {
        OperateToken token;
        QCOMPARE(token.GetToken(), QStringLiteral("NULL"));
    }

    void tokenRoundTripNeverInClear()
    {
        // Non-ASCII characters check that the sealing handles more than ASCII.
        const QString secret = QStringLiteral("eyJhbGciOi.secret-token-ÄÖ-令牌");
        capturedLog.clear();
        // Any log output during the store and the read is captured; the previous handler is put
        // back before the file checks.
        const QtMessageHandler previous = qInstallMessageHandler(captureHandler);
        {
            OperateToken token;
            token.SetToken(secret);
            QCOMPARE(token.GetToken(), secret);
        }
        // A second object must unseal the stored value with the key file alone.
        OperateToken other;
        QCOMPARE(other.GetToken(), secret);
        qInstallMessageHandler(previous);

        const QByteArray file = readFile(systemIniPath());
        QVERIFY(file.contains("[INFO]"));
        // Neither the whole token, a recognisable piece of it, nor its Base64 form may appear in
        // the file.
        QVERIFY(!file.contains(secret.toUtf8()));
        QVERIFY(!file.contains("secret-token"));
        QVERIFY(!file.contains(secret.toUtf8().toBase64()));
        for (const QString &line : qAsConst(capturedLog))
            QVERIFY2(!line.contains(QStringLiteral("secret-token")), qPrintable(line));

        const QString keyFile = TokenProtection::keyDirectory() + QStringLiteral("/token.key");
        QVERIFY(QFile::exists(keyFile));
        // No group or other read or write bit may be set on the key file.
        QCOMPARE(QFile::permissions(keyFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                 | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // Every real run: no application folder and no key folder set by a test. The program
    // runs from a folder of its own with its own home, as an installed one would.
    void tokenStoredAndReadWithNothingOverridden()
    {
        QTemporaryDir run;
        QVERIFY(run.isValid());
        // Copies the helper program built in as TOKEN_SESSION_PROGRAM into the temporary folder;
        // an empty result means the copy failed.
        const QString program = copyProgramInto(QStringLiteral(TOKEN_SESSION_PROGRAM), run.path());
        QVERIFY(!program.isEmpty());
        const QString token = QStringLiteral("eyJ.session-token-令牌-0123456789");
        // The token is passed as the only argument, and HOME and XDG_CONFIG_HOME point inside the
        // run folder so nothing touches the real user's files.
        ChildProcess child(program, {token},
                           {{"HOME", QFile::encodeName(run.filePath("home"))},
                            {"XDG_CONFIG_HOME", QFile::encodeName(run.filePath("config"))}});
        QVERIFY(child.started());
        // A lock-up ends here as -1 once the guard runs out.
        QCOMPARE(child.exitCode(120000), 0);

        // With no override, system.ini lands under the program's own folder.
        const QByteArray ini = readFile(run.filePath("system/system.ini"));
        QVERIFY(ini.contains("[INFO]"));
        QVERIFY(!ini.contains("session-token"));
        // With no override, the key lands under the XDG_CONFIG_HOME given to the child.
        const QString key = run.filePath("config/CorvoDriver/token.key");
        QVERIFY(QFileInfo(key).isFile());
        QCOMPARE(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // A token stored in clear, with no sealing, is still returned as written, alongside the other
    // INFO keys.
    void plainTokenFromOldFileStillReads()
    {
        // The system folder is created so the raw file can be opened for writing.
        QDir().mkpath(m_fixture->filePath("system"));
        QFile f(systemIniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[INFO]\ntoken=oldPlainToken12345\nemail=a@b.c\n");
        f.close();
        OperateToken token;
        QCOMPARE(token.GetToken(), QStringLiteral("oldPlainToken12345"));
        QCOMPARE(token.GetEmail(), QStringLiteral("a@b.c"));
    }

    void sealedTokenOfAnotherUserReadsEmpty()
    {
        {
            OperateToken token;
            token.SetToken(QStringLiteral("abcdefghijklmnop"));
        }
        // A different key folder means a different key, so the sealed value cannot be opened and
        // the getter gives an empty string, not "NULL" and not the raw stored text.
        TokenProtection::setKeyDirectoryForTesting(m_fixture->filePath(QStringLiteral("otheruser")));
        OperateToken token;
        QCOMPARE(token.GetToken(), QString());
    }

    // An empty token is stored as an empty value under the key, not left absent.
    void emptyTokenStoredEmpty()
    {
        OperateToken token;
        token.SetToken(QString());
        QCOMPARE(token.GetToken(), QString());
        QSettings raw(systemIniPath(), QSettings::IniFormat);
        QCOMPARE(raw.value("INFO/token", "absent").toString(), QString(""));
    }

    // A stored value equal to OperateIni's unopened-object sentinel reads as empty, never as a
    // token.
    void sentinelIsNeverATokenText()
    {
        QDir().mkpath(m_fixture->filePath("system"));
        QFile f(systemIniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[INFO]\ntoken=key error or unInit obj\n");
        f.close();
        OperateToken token;
        QCOMPARE(token.GetToken(), QString());
    }

private:
    // Created again by init before each test and dropped by cleanup after it.
    QScopedPointer<AppDirFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestSettingsIni)
#include "tst_SettingsIni.moc"
