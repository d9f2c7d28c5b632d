/*
 * Checks the debug log's line format and time stamp, and that the analytics text constants differ
 * from each other. Each test installs a message handler that collects every emitted line into
 * g_messages, and pins the stamp to exampleTime so whole lines can be compared exactly. cleanup
 * puts back the previous handler and clears the pinned time, so the real clock is used again.
 * initTestCase sets TZ to a zone eight hours from UTC, which the local-time tests rely on.
 */
#include "profile/AnalyticsEvents.h"
#include "profile/DebugLog.h"
#include "profile/MouseType.h"

#include <QSet>
#include <QtTest>

namespace {
// Global because a QtMessageHandler is a plain function pointer and cannot capture test state.
QStringList g_messages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// Every field of this fixed time is shorter than its width, so the expected lines show the zero
// padding of each field, down to three-digit milliseconds.
const QDateTime exampleTime(QDate(2024, 3, 2), QTime(9, 5, 3, 7));
} // namespace

class TestDebugLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void functionState_data();
    void functionState();
    void lineWithGivenTime();
    void clockIsUsedByDefault();
    void logTimeIsTheLocalTime();
    void analyticsTextsAreDistinct();

private:
    // Saved so cleanup can restore QtTest's own handler, and the test framework's output is not
    // swallowed after the test.
    QtMessageHandler m_previous = nullptr;
};

void TestDebugLog::initTestCase()
{
    // A zone far from UTC, as the program's users are, so that a stamp in the wrong zone shows.
    qputenv("TZ", "Asia/Shanghai");
}

void TestDebugLog::init()
{
    // Clearing first keeps lines from an earlier test out of this test's comparison.
    g_messages.clear();
    setDebugLogTimeForTesting(exampleTime);
    m_previous = qInstallMessageHandler(captureMessage);
}

void TestDebugLog::cleanup()
{
    qInstallMessageHandler(m_previous);
    setDebugLogTimeForTesting(QDateTime());
}

// States 0 to 3 have names. Any other state, negative included, still writes a line, with an empty
// value before the trailing space.
void TestDebugLog::functionState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("value");
    QTest::newRow("enter") << 0 << "Enter";
    QTest::newRow("equals") << 1 << "Equals";
    QTest::newRow("not equals") << 2 << "NotEquals";
    QTest::newRow("end") << 3 << "End";
    QTest::newRow("other") << 7 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestDebugLog::functionState()
{
    QFETCH(int, state);
    QFETCH(QString, value);
    debugLogFunctionState(QStringLiteral("getKeyEnumListByMouseType"), state);
    // The stamp runs straight into the text with no separator, and each line ends in a space. The
    // text must match the log's spelling exactly.
    QCOMPARE(g_messages,
             QStringList{QStringLiteral("2024 03 02  09:05:03.007Fuction : getKeyEnumListByMouseType , Value : ")
                         + value + QLatin1Char(' ')});
}

void TestDebugLog::lineWithGivenTime()
{
    // An explicit time applies to this call only. The two lines that follow still carry the pinned
    // time.
    debugLog(QStringLiteral("x"), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)));
    debugLogFunctionValue(QStringLiteral("f"), QStringLiteral("v"));
    // Called for its side effect: the function logs its own Enter line, which becomes the third
    // expected message.
    getKeyEnumListByMouseType(MouseType_Osprey);
    QCOMPARE(g_messages,
             (QStringList{QStringLiteral("1999 12 31  23:59:59.999x"),
                          QStringLiteral("2024 03 02  09:05:03.007Fuction : f , Value : v "),
                          QStringLiteral("2024 03 02  09:05:03.007Fuction : getKeyEnumListByMouseType , Value : Enter ")}));
}

void TestDebugLog::clockIsUsedByDefault()
{
    // Clears the pin set in init, so this line is stamped from the clock.
    setDebugLogTimeForTesting(QDateTime());
    const QDateTime before = QDateTime::currentDateTime();
    debugLog(QStringLiteral("now"));
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(g_messages.size(), 1);
    const QString line = g_messages.first();
    QVERIFY(line.endsWith(QStringLiteral("now")));
    const QDateTime stamped =
        QDateTime::fromString(line.left(24), QStringLiteral("yyyy MM dd  hh:mm:ss.zzz"));
    QVERIFY(stamped.isValid());
    QVERIFY(stamped >= before.addMSecs(-1) && stamped <= after);
}

void TestDebugLog::logTimeIsTheLocalTime()
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime stamped = currentLogTime();
    const QDateTime after = QDateTime::currentDateTime();
    // Confirms that TZ took effect (+8 hours); otherwise a stamp in the wrong zone could still
    // pass the next check.
    QCOMPARE(before.offsetFromUtc(), 8 * 3600);
    QCOMPARE(stamped.offsetFromUtc(), before.offsetFromUtc());
    QVERIFY(stamped >= before && stamped <= after);
    // The wall clock the lines show.
    const QDateTime shown(stamped.date(), stamped.time());
    QVERIFY(shown >= before.addMSecs(-1) && shown <= after);
}

void TestDebugLog::analyticsTextsAreDistinct()
{
    const QStringList texts = {
        GA_UIEvent, GA_OperationEvent, GA_MainSettings, GA_LightSettings, GA_ScreenSettings,
        GA_DrawOperation, GA_Mouse, GA_Computer, GA_Cloud, GA_Macro, GA_User, GA_Normal,
        GA_MatchCode, GA_Button, GA_Key, GA_Coordinate, GA_Delay, GA_ChangeCPI_,
        GA_ChangeCPI_CheckBox, GA_ChangeCPI_Slider, GA_ChangeCPI_SpinBox, GA_ChangeUSBReportRate,
        GA_ChangePointerSpeed, GA_ChangeWheelSpeed, GA_ChangeColor, GA_ChangeLightMode,
        GA_ChangeSteadyLightBrightness, GA_ChangeBreathSpeed, GA_ChangeKey,
        GA_ChangeKey_BasicFunction, GA_ChangeKey_Macro, GA_ChangeKey_NormalKey,
        GA_AddMacroEvent_, GA_ModifyMacroEvent_, GA_ChooseMacroPlayType, GA_Login, GA_Register,
        GA_ChangePassword, GA_SendVerifyCodeToEmail, GA_VerifyFindPassword, GA_Success,
        GA_Failure, GA_Warning_, GA_Empty};
    // The set is as large as the list only if no two constants share a text. GA_Empty is in the
    // list, so no other constant may also be empty.
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
    QVERIFY(GA_Empty.isEmpty());
    // The CPI texts share their prefix; the categories are the Chinese words as sent.
    for (const QString &text : {GA_ChangeCPI_CheckBox, GA_ChangeCPI_Slider, GA_ChangeCPI_SpinBox})
        QVERIFY(text.startsWith(GA_ChangeCPI_));
    // The expected text is given as UTF-8 bytes, so the encoding of this source file cannot change
    // it.
    QCOMPARE(GA_UIEvent, QString::fromUtf8("UI\xe4\xba\x8b\xe4\xbb\xb6"));
    QCOMPARE(TovikUpdaterProgramName, QStringLiteral("TovikUpdataOnce.exe"));
}

QTEST_GUILESS_MAIN(TestDebugLog)
#include "tst_DebugLog.moc"
