// The ini reader and writer against damaged and hostile files: nothing in a file crashes a
// read, and a write changes the one key it writes, as read by the reader and by QSettings.

#include "common/FileTestSupport.h"
#include "common/SanitizedBuild.h"
#include "platform/ini/IniFile.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

#ifdef CORVO_SHADOW_MEMORY_SANITIZER
constexpr int AddressSpaceMiB = 0;
#else
constexpr int AddressSpaceMiB = 256;
#endif

QString normalized(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// Every key a QSettings on the file gives, with its value.
QVariantMap readByQSettings(const QString &path, const char *codec)
{
    QSettings ini(path, QSettings::IniFormat);
    if (codec)
        ini.setIniCodec(codec);
    QVariantMap all;
    for (const QString &key : ini.allKeys()) {
        if (!key.isEmpty() && key == normalized(key))
            all.insert(key, ini.value(key));
    }
    return all;
}

// `text` as QSettings reads it, from a file of a fresh name: QSettings keeps what it read of
// a path, and a file rewritten within one time-stamp tick would read as before.
QVariantMap bytesReadByQSettings(const QTemporaryDir &dir, const QString &name, const QByteArray &text,
                                 const char *codec)
{
    const QString path = dir.filePath(name);
    return writeRaw(path, text) ? readByQSettings(path, codec) : QVariantMap{{"unwritten", path}};
}

QVariantMap readByIniFile(const QString &path, const char *codec)
{
    QVariantMap all;
    for (const QString &key : IniFile::keys(path, codec))
        all.insert(key, IniFile::value(path, key, QVariant(), codec));
    return all;
}

// The keys of `before` that `after` no longer reads alike, `touched` ones left out, and the
// keys only `after` has.
QStringList changedKeys(const QVariantMap &before, const QVariantMap &after,
                        const std::function<bool(const QString &)> &touched)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!touched(it.key()) && (!after.contains(it.key()) || after.value(it.key()) != it.value()))
            changed << it.key();
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!touched(it.key()) && !before.contains(it.key()))
            changed << it.key();
    }
    return changed;
}

QByteArray printable(const QByteArray &text)
{
    QByteArray out;
    for (const char c : text) {
        if (c == '\n')
            out += "\\n\n";
        else if (uchar(c) < 0x20 || uchar(c) >= 0x7f)
            out += "\\x" + QByteArray::number(uchar(c), 16);
        else
            out += c;
    }
    return out;
}

// Ini texts made of the pieces that trip readers and writers up: sections named twice or
// oddly, keys no reader reaches, open quotes, continued lines, comments, lists, escapes,
// three kinds of line break and the UTF-8 mark. No "@Variant(": QSettings, the reference
// here, crashes on a damaged one.
class IniTextGenerator
{
public:
    explicit IniTextGenerator(quint32 seed)
        : m_random(seed)
    {
    }

    QByteArray text()
    {
        static const QList<QByteArray> breaks = {"\n", "\n", "\n", "\r\n", "\r"};
        const QByteArray lineBreak = pick(breaks);
        QByteArray text = chance(4) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        const int sections = int(m_random.bounded(5));
        for (int s = -1; s < sections; ++s) {
            if (s >= 0)
                text += header() + lineBreak;
            else if (!chance(3))
                continue; // most files start with a header
            const int lines = int(m_random.bounded(5));
            for (int l = 0; l < lines; ++l)
                text += line() + lineBreak;
        }
        if (chance(4))
            text.chop(lineBreak.size());
        return text;
    }

    QString keyToWrite(const QStringList &existing)
    {
        static const QStringList keys = {"selectConfigId", "init", "INFO/token", "INFO/email",
                                         "INFO/nickName", "PATH/mid_web_url", "General/x",
                                         "a/b/c", "g/k", "new/key", "k"};
        return !existing.isEmpty() && chance(2) ? pick(existing) : pick(keys);
    }

    QString keyToRemove(const QStringList &existing)
    {
        static const QStringList groups = {"INFO", "PATH", "g", "a", "a/b", "General", "missing"};
        return !existing.isEmpty() && chance(2) ? pick(existing) : pick(groups);
    }

    QVariant value()
    {
        static const QVariantList values = {
            QVariant(5), QVariant(true), QVariant(QStringLiteral("user@example.com")),
            QVariant(QStringLiteral("a;b,c=d \"q\" \\ end ")), QVariant(QStringLiteral("昵称")),
            QVariant(QString()), QVariant(QStringLiteral("@at")), QVariant(QStringLiteral("l1\nl2"))};
        return pick(values);
    }

    bool chance(int oneIn) { return m_random.bounded(oneIn) == 0; }

private:
    template <typename T>
    T pick(const QList<T> &list)
    {
        return list.at(int(m_random.bounded(list.size())));
    }

    QByteArray header()
    {
        static const QList<QByteArray> names = {
            "[General]", "[general]", "[ General ]", "[%General]", QByteArray("[General\0x]", 11),
            "[INFO]", "[INFO]", "[PATH]", "[g]", "[a]", "[a\\b]", "[]", "[x%20y]", "[INFO", "[g;c]",
            "[INFO] tail"};
        return pick(names);
    }

    QByteArray line()
    {
        static const QList<QByteArray> keys = {
            "selectConfigId", "token", "email", "nickName", "mid_web_url", "k", "x", "b\\c",
            "\\size", "", "c\\\\d", "%U6635", "sp ace", "INFO", "key ", "trailing\\"};
        static const QList<QByteArray> values = {
            "1", "abc", "user@example.com", "\"x;y\"", "\"  padded  \"", "a, b", ", ", "@@at",
            "@Invalid()", "@ByteArray(b\\0y)", "@Rect(1 2 3 4)", "@Size(5", "\\x41\\101\\q",
            "\"", "open \"quote", "x\\", "\xE6\x98\xB5", "v ;comment", "", "=eq", "\"multi\nline\"",
            "\xE4\xF6", "\\\r\nnext"};
        switch (m_random.bounded(12)) {
        case 0:
            return "; a comment";
        case 1:
            return QByteArray();
        case 2:
            return "novalue";
        default:
            return pick(keys) + (chance(4) ? " = " : "=") + pick(values);
        }
    }

    QRandomGenerator m_random;
};

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // Values stored as a QDataStream of any type, whole or damaged, as a user, another program
    // or a broken disk may leave them: every read goes on, such a value reads as absent, and a
    // write of another key keeps its line as it was.
    void storedStreamsReadAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("key");
        // Type 71 with its size cut short: Qt asks for 2^64-1 bytes.
        QTest::newRow("damaged, under the key read") << QByteArray("nickName=@Variant(\\0\\0\\0G 20)")
                                                     << QByteArray("[INFO]") << "INFO/nickName";
        QTest::newRow("damaged, in General") << QByteArray("selectConfigId=@Variant(\\0\\0\\0G 20)")
                                             << QByteArray("[General]") << "selectConfigId";
        QTest::newRow("damaged, in a list") << QByteArray("token=x, @Variant(\\0\\0\\0G 20)")
                                            << QByteArray("[INFO]") << "INFO/token";
        QTest::newRow("damaged date and time") << QByteArray("token=@DateTime(\\0\\0\\0G 20)")
                                               << QByteArray("[INFO]") << "INFO/token";
        QTest::newRow("whole, of a type never written")
            << QByteArray("token=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\nQByteArray)") << QByteArray("[INFO]")
            << "INFO/token";
        QTest::newRow("quoted") << QByteArray("email=\"@Variant(\\0\\0\\0G 20)\"") << QByteArray("[INFO]")
                                << "INFO/email";
    }
    void storedStreamsReadAsAbsent()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, section);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString path = dir.filePath("system.ini");
        QVERIFY(writeRaw(path, "[INFO]\nemail=a@b.c\n" + section + '\n' + line + "\n[PATH]\nmid_app_path=/opt\n"));
        const auto read = [&path](const QString &name) {
            return IniFile::value(path, name, QStringLiteral("absent"), "UTF-8").toString();
        };

        QCOMPARE(read(key), QStringLiteral("absent"));
        if (key != QLatin1String("INFO/email"))
            QCOMPARE(read(QStringLiteral("INFO/email")), QStringLiteral("a@b.c"));
        QCOMPARE(read(QStringLiteral("PATH/mid_app_path")), QStringLiteral("/opt"));

        QVERIFY(IniFile::setValue(path, QStringLiteral("PATH/mid_app_path"), QStringLiteral("/usr"), "UTF-8"));
        QVERIFY(IniFile::setValue(path, QStringLiteral("INFO/added"), 1, "UTF-8"));
        const QByteArray written = readRaw(path);
        QVERIFY2(written.contains('\n' + line + '\n'), written.constData());
        QCOMPARE(read(key), QStringLiteral("absent"));
        QCOMPARE(read(QStringLiteral("PATH/mid_app_path")), QStringLiteral("/usr"));
        QCOMPARE(read(QStringLiteral("INFO/added")), QStringLiteral("1"));
    }

    // Files whose odd lines the writer once moved or could not edit: each line stays where it
    // stood.
    void editLeavesEveryOtherLineInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("after");
        // "[]" is a section of its own; moved into [General], its key would win there.
        QTest::newRow("section without a name")
            << QByteArray("[General]\nselectConfigId=1\n[]\nselectConfigId=5\n") << "init" << false << QVariant(true)
            << QByteArray("[General]\ninit=true\nselectConfigId=1\n[]\nselectConfigId=5\n");
        // An open quote runs to the end of the file; moved before [INFO], it would swallow it.
        QTest::newRow("open quote at the end")
            << QByteArray("[INFO]\ntoken=abc\nemail=user@example.com\n[General]\n\\note=\"\n") << "selectConfigId"
            << false << QVariant(3)
            << QByteArray("[INFO]\ntoken=abc\nemail=user@example.com\n[General]\nselectConfigId=3\n\\note=\"\n");
        QTest::newRow("value replaced in place, comment kept")
            << QByteArray("; written by hand\r\n[INFO]\r\nemail = old ; note\r\n=4\r\n") << "INFO/email" << false
            << QVariant("new@x.y") << QByteArray("; written by hand\r\n[INFO]\r\nemail =new@x.y; note\r\n=4\r\n");
        // QSettings reads the mark as a part of the first key when no header stands before it.
        QTest::newRow("mark before a key without a header")
            << QByteArray("\xEF\xBB\xBF" "a=1\n[INFO]\nemail=x\n") << "selectConfigId" << false << QVariant(3)
            << QByteArray("\xEF\xBB\xBF" "a=1\n[INFO]\nemail=x\n\n[General]\nselectConfigId=3\n");
        QTest::newRow("new section after an open quote goes first")
            << QByteArray("[INFO]\nemail=a\n[g]\n\\note=\"\n") << "PATH/mid_web_url" << false << QVariant("w")
            << QByteArray("[PATH]\nmid_web_url=w\n\n[INFO]\nemail=a\n[g]\n\\note=\"\n");
        // Without the mark the file would be read in another codec; with the next line after
        // it, that line's key would change.
        QTest::newRow("first key after the mark removed")
            << QByteArray("\xEF\xBB\xBF" "a=1\nb=2\n[INFO]\nemail=x\n") << QString::fromLatin1("\xEF\xBB\xBF" "a") << true
            << QVariant() << QByteArray("\xEF\xBB\xBF\nb=2\n[INFO]\nemail=x\n");
        // At the start the key after the mark would lose the mark, at the end the open quote
        // would swallow it: before the first header.
        QTest::newRow("[General] added after the mark, open quote at the end")
            << QByteArray("\xEF\xBB\xBF" "a=1\n[INFO]\nemail=\"open\n") << "selectConfigId" << false << QVariant(3)
            << QByteArray("\xEF\xBB\xBF" "a=1\n[General]\nselectConfigId=3\n\n[INFO]\nemail=\"open\n");
        // No header at all: the start would take the mark off "a", the end is inside the
        // quote. The new key goes among the first lines, spelt as a line of [General].
        const QByteArray markedAndOpen("\xEF\xBB\xBF" "a=1\nz=\"\n");
        QTest::newRow("[General] key between the marked key and an open quote")
            << markedAndOpen << "selectConfigId" << false << QVariant(3)
            << QByteArray("\xEF\xBB\xBF" "a=1\nselectConfigId=3\nz=\"\n");
        QTest::newRow("key of a group between the marked key and an open quote")
            << markedAndOpen << "INFO/token" << false << QVariant("t")
            << QByteArray("\xEF\xBB\xBF" "a=1\nINFO\\token=t\nz=\"\n");
        QTest::newRow("key of a new group between the marked key and an open quote")
            << markedAndOpen << "PATH/x" << false << QVariant("p")
            << QByteArray("\xEF\xBB\xBF" "a=1\nPATH\\x=p\nz=\"\n");
    }
    void editLeavesEveryOtherLineInPlace()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(bool, removing);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("MouseSetting.ini");
        QVERIFY(writeRaw(path, before));
        const QVariantMap ownBefore = readByIniFile(path, nullptr);
        const QVariantMap qtBefore = readByQSettings(path, nullptr);

        QVERIFY(removing ? IniFile::remove(path, key) : IniFile::setValue(path, key, value));
        QCOMPARE(readRaw(path), after);
        const auto isEdited = [&key](const QString &other) { return other == key; };
        QCOMPARE(changedKeys(ownBefore, readByIniFile(path, nullptr), isEdited), QStringList());
        QCOMPARE(changedKeys(qtBefore, readByQSettings(path, nullptr), isEdited), QStringList());
        QCOMPARE(readByIniFile(path, nullptr).contains(key), !removing);
    }

    // Text a decoder could take for something else (U+FEFF where a run of text starts is a
    // byte order mark to it): a write that succeeds reads back as it was written, in both
    // readers; one that cannot is refused and leaves the file alone.
    void writtenTextReadsBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("written");
        const QString mark(QChar(0xFEFF));
        for (const QByteArray &codec : {QByteArray("UTF-8"), QByteArray()}) {
            const char *name = codec.isEmpty() ? "escapes" : "UTF-8";
            QTest::addRow("%s: U+FEFF first", name) << codec << QVariant(mark + "nick") << true;
            QTest::addRow("%s: U+FEFF after an escape", name) << codec << QVariant("a\\" + mark + "b") << true;
            QTest::addRow("%s: U+FEFF before a hex digit", name) << codec << QVariant(mark + "f1") << true;
            QTest::addRow("%s: U+FEFF first in a list's second item", name)
                << codec << QVariant(QStringList{"x", mark + "y"}) << true;
        }
        // No UTF-8 spells half of a surrogate pair.
        QTest::newRow("UTF-8: a lone surrogate") << QByteArray("UTF-8") << QVariant(QString(QChar(0xD800)) + "x")
                                                  << false;
    }
    void writtenTextReadsBackAsWritten()
    {
        QFETCH(QByteArray, codec);
        QFETCH(QVariant, value);
        QFETCH(bool, written);
        const char *codecName = codec.isEmpty() ? nullptr : codec.constData();
        QTemporaryDir dir;
        const QString path = dir.filePath("system.ini");
        const QByteArray before("[INFO]\nemail=a@b.c\n");
        QVERIFY(writeRaw(path, before));

        QCOMPARE(IniFile::setValue(path, QStringLiteral("INFO/nickName"), value, codecName), written);
        if (!written) {
            QCOMPARE(readRaw(path), before);
            return;
        }
        QCOMPARE(IniFile::value(path, QStringLiteral("INFO/nickName"), QVariant(), codecName), value);
        QCOMPARE(readByQSettings(path, codecName).value(QStringLiteral("INFO/nickName")), value);
    }

    // Files that repeat one thing many times, as a damaged or hostile file may: a write in a
    // process of its own, its address space capped at a few hundred MB, gets through and
    // changes only its key. Each once took gigabytes.
    void writeToARepetitiveFileStaysWithinMemory_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray pairs =
            QByteArray("[INFO]\nemail=user@example.com\nnickName=player\ntoken=0123456789abcdef0123456789abcdef\n"
                       "[General]\nselectConfigId=1\n")
                .repeated(6000);
        QTest::newRow("6,000 headers of its section between as many others")
            << pairs << QByteArray(pairs).insert(6, "\nfresh=1");
        QByteArray longName = '[' + QByteArray(40000, 'x') + "]\n";
        for (int i = 0; i < 40000; ++i)
            longName += 'k' + QByteArray::number(i) + "=1\n";
        QTest::newRow("a long section name over many keys") << longName << longName + "\n[INFO]\nfresh=1\n";
    }
    void writeToARepetitiveFileStaysWithinMemory()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("system.ini");
        QVERIFY(writeRaw(path, before));

        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(QStringLiteral(INI_SESSION_PROGRAM),
                     {"set", path, "INFO/fresh", "1", QString::number(AddressSpaceMiB)});
        // Generous: only a writer that runs away takes long.
        QVERIFY(writer.waitForFinished(120000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
        QVERIFY(readRaw(path) == after);
    }

    // Many files of hostile pieces, each read by both readers, then one key written or removed.
    // The reader reads what QSettings reads; after the change every other key reads as before
    // in both, and the written key reads its new value. A change that cannot keep that is
    // refused and leaves the file's bytes alone.
    void generatedFilesKeepEveryOtherKey()
    {
        QTemporaryDir dir;
        IniTextGenerator generator(20240731);
        int changes = 0;
        int refused = 0;
        for (int round = 0; round < 600; ++round) {
            const char *codec = generator.chance(2) ? "UTF-8" : nullptr;
            const QByteArray text = generator.text();
            // A fresh name each time: QSettings keeps what it read of a path.
            const QString path = dir.filePath(QStringLiteral("f%1.ini").arg(round));
            QVERIFY(writeRaw(path, text));
            const QByteArray where = "round " + QByteArray::number(round) + ", codec "
                                     + (codec ? codec : "none") + ":\n" + printable(text);

            const QVariantMap ownBefore = readByIniFile(path, codec);
            const QVariantMap qtBefore = readByQSettings(path, codec);
            QVERIFY2(ownBefore == qtBefore, where.constData());

            const bool removing = generator.chance(4);
            const QString key = normalized(removing ? generator.keyToRemove(ownBefore.keys())
                                                    : generator.keyToWrite(ownBefore.keys()));
            const QVariant value = generator.value();
            const auto touched = [&](const QString &other) {
                return other == key || (removing && other.startsWith(key + QLatin1Char('/')));
            };
            const bool done = removing ? IniFile::remove(path, key, codec) : IniFile::setValue(path, key, value, codec);
            const QByteArray written = readRaw(path);
            const QByteArray what = where + "\n" + (removing ? "removed " : "set ") + key.toUtf8()
                                    + ", giving:\n" + printable(written);
            ++changes;
            if (!done) {
                ++refused;
                QVERIFY2(written == text, what.constData());
                continue;
            }
            const QVariantMap ownAfter = readByIniFile(path, codec);
            const QVariantMap qtAfter =
                bytesReadByQSettings(dir, QStringLiteral("f%1.after.ini").arg(round), written, codec);
            QVERIFY2(changedKeys(ownBefore, ownAfter, touched).isEmpty(), what.constData());
            QVERIFY2(changedKeys(qtBefore, qtAfter, touched).isEmpty(), what.constData());
            if (removing) {
                for (const QString &left : ownAfter.keys())
                    QVERIFY2(!touched(left), what.constData());
            } else {
                const QString expected = value.toString();
                QVERIFY2(ownAfter.value(key).toString() == expected, what.constData());
                QVERIFY2(qtAfter.value(key).toString() == expected, what.constData());
            }
        }
        // A writer that refused most changes would pass the checks above.
        QVERIFY2(refused * 20 < changes, qPrintable(QStringLiteral("%1 of %2 refused").arg(refused).arg(changes)));
    }

    // One key spelt by lines of several sections ("[a]" "b\\c" and "[a\\b]" "c"): one key for
    // both readers, the line of the section read last wins, and a write or a removal of it is
    // seen alike by both.
    void keySpeltAcrossSectionsIsOneKey_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("wins");
        QTest::newRow("a section and its subsection") << QByteArray("[a]\nb\\c=1\n[a\\b]\nc=2\n") << "a/b/c" << "2";
        QTest::newRow("the subsection first in the file") << QByteArray("[a\\b]\nc=2\n[a]\nb\\c=1\nd=4\n") << "a/b/c" << "2";
        QTest::newRow("[General] and a section") << QByteArray("[a]\nb=2\n[General]\na\\b=1\n") << "a/b" << "2";
        QTest::newRow("three spellings") << QByteArray("a\\b\\c=0\n[a\\b]\nc=2\n[a]\nb\\c=1\n") << "a/b/c" << "2";
    }
    void keySpeltAcrossSectionsIsOneKey()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, wins);
        QTemporaryDir dir;
        const QString path = dir.filePath("MouseSetting.ini");
        QVERIFY(writeRaw(path, text));
        QCOMPARE(readByIniFile(path, nullptr), readByQSettings(path, nullptr));
        QCOMPARE(IniFile::value(path, key).toString(), wins);

        QVERIFY(IniFile::setValue(path, key, QStringLiteral("5")));
        const QVariantMap written = readByIniFile(path, nullptr);
        QCOMPARE(written.value(key).toString(), QStringLiteral("5"));
        QCOMPARE(bytesReadByQSettings(dir, "written.ini", readRaw(path), nullptr), written);

        QVERIFY(IniFile::remove(path, key));
        QVERIFY(!IniFile::keys(path).contains(key));
        QCOMPARE(bytesReadByQSettings(dir, "removed.ini", readRaw(path), nullptr), readByIniFile(path, nullptr));
    }

    // A section is [General] only when its whole name says so, any case, spaces around.
    void sectionNamesAreComparedWhole_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("NUL inside") << QByteArray("[General\0x]", 11) << QString::fromLatin1("General\0x/", 10);
        QTest::newRow("escaped form, NUL inside") << QByteArray("[%General\0x]", 12) << QString::fromLatin1("%General\0x/", 11);
        QTest::newRow("longer") << QByteArray("[Generally]") << "Generally/";
        QTest::newRow("any case") << QByteArray("[gEnErAl]") << "";
        QTest::newRow("spaces around") << QByteArray("[ General ]") << "";
        QTest::newRow("escaped form") << QByteArray("[%General]") << "General/";
    }
    void sectionNamesAreComparedWhole()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        const QString path = dir.filePath("system.ini");
        QVERIFY(writeRaw(path, header + "\nselectConfigId=7\n"));
        QCOMPARE(IniFile::keys(path), QStringList{prefix + "selectConfigId"});
        QCOMPARE(IniFile::value(path, prefix + "selectConfigId", -1).toInt(), 7);
        if (!prefix.isEmpty())
            QCOMPARE(IniFile::value(path, QStringLiteral("selectConfigId"), -1).toInt(), -1);
        QCOMPARE(readByIniFile(path, nullptr), readByQSettings(path, nullptr));
    }
};

QTEST_MAIN(TestIniFile)
#include "tst_IniFile.moc"
