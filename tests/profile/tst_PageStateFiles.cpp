/*
 * Checks the two ini-backed user choices through their read and write functions, each test inside
 * its own AppDirFixture so the ini files sit in a fresh application directory. The data-driven
 * tests write raw ini text, or no file at all, and compare what readOLEDState and isNoLongerRemind
 * return. The round-trip tests then open the file with QSettings to confirm the stored key and
 * value, and that unrelated keys survive.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "profile/NoLongerRemind.h"
#include "profile/OLEDStateRecord.h"

#include <QSettings>
#include <QtTest>

// The two small ini files of the application directory that remember a user's choice: the
// OLED mode to bring back when the screen is switched on, and the wish not to hear about
// newer software.
class TestPageStateFiles : public QObject
{
    Q_OBJECT

private slots:
    void oledStateReadsAsAShownMode_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<int>("mode");
        // The rows show readOLEDState returning 2 or 3 only when stored, and 1 for everything
        // else: a missing file or key, 0, 4, and text that cannot be read as an integer.
        QTest::newRow("no file") << QByteArray() << 1;
        QTest::newRow("no key") << QByteArray("[General]\nOther=3\n") << 1;
        QTest::newRow("0 (screen off is never restored)") << QByteArray("[General]\nOLEDState=0\n") << 1;
        QTest::newRow("1") << QByteArray("[General]\nOLEDState=1\n") << 1;
        QTest::newRow("2") << QByteArray("[General]\nOLEDState=2\n") << 2;
        QTest::newRow("3") << QByteArray("[General]\nOLEDState=3\n") << 3;
        QTest::newRow("4") << QByteArray("[General]\nOLEDState=4\n") << 1;
        QTest::newRow("not a number") << QByteArray("[General]\nOLEDState=abc\n") << 1;
    }

    void oledStateReadsAsAShownMode()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, mode);
        AppDirFixture app;
        // An empty row skips the write, so no ini file exists at all, which is a different case
        // from a file that lacks the key.
        if (!file.isEmpty())
            QVERIFY(writeRaw(app.filePath("OLEDStateRecord.ini"), file));
        QCOMPARE(readOLEDState(), mode);
    }

    void oledStateWrittenIsReadBackAndKeepsOtherKeys()
    {
        AppDirFixture app;
        // An unrelated key is seeded first so the final check can prove writeOLEDState updates
        // OLEDState without replacing the rest of the file.
        QVERIFY(writeRaw(app.filePath("OLEDStateRecord.ini"), "[General]\nOther=7\n"));
        writeOLEDState(2);
        QCOMPARE(readOLEDState(), 2);
        // A second write over an existing value shows the key is overwritten in place.
        writeOLEDState(3);
        QCOMPARE(readOLEDState(), 3);

        // Reading with QSettings directly checks the stored key name and integer form, bypassing
        // readOLEDState's fallback to 1.
        const QSettings ini(app.filePath("OLEDStateRecord.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("OLEDState").toInt(), 3);
        QCOMPARE(ini.value("Other").toInt(), 7);
    }

    void reminderFlag_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("noLongerRemind");
        QTest::newRow("no file") << QByteArray() << false;
        // Only the integer 1 reads as set: 2 and the text "yes" both give false, so the check is
        // an exact comparison, not a non-zero test.
        QTest::newRow("0") << QByteArray("[General]\nNotRemind=0\n") << false;
        QTest::newRow("1") << QByteArray("[General]\nNotRemind=1\n") << true;
        QTest::newRow("2") << QByteArray("[General]\nNotRemind=2\n") << false;
        QTest::newRow("text") << QByteArray("[General]\nNotRemind=yes\n") << false;
    }

    void reminderFlag()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, noLongerRemind);
        AppDirFixture app;
        if (!file.isEmpty())
            QVERIFY(writeRaw(app.filePath("NoLongerRemind.ini"), file));
        QCOMPARE(isNoLongerRemind(), noLongerRemind);
    }

    void reminderOnceOffStaysOff()
    {
        AppDirFixture app;
        QVERIFY(writeRaw(app.filePath("NoLongerRemind.ini"), "[General]\nNotRemind=0\n"));
        // setNoLongerRemind takes no argument and can only turn the flag on; the raw read confirms
        // it stores the integer 1 over the earlier 0.
        setNoLongerRemind();
        QVERIFY(isNoLongerRemind());
        QCOMPARE(QSettings(app.filePath("NoLongerRemind.ini"), QSettings::IniFormat).value("NotRemind").toInt(), 1);
    }
};

QTEST_MAIN(TestPageStateFiles)
#include "tst_PageStateFiles.moc"
