/*
 * Tests the toggle bar class and the byte-limited eliding it uses. A data-driven case feeds
 * strings to `elideLocal8Bit`. In that case a Chinese character counts as two bytes and an ASCII
 * one as one, and a character is never split. The remaining cases build a bare `GSMBottomWidget2`,
 * click its toggle button found by object name, and read back three things: the states sent
 * through `sig_shareWidgetStatusChange`, the button's style sheet and the config-name label. Each
 * test makes its own widget, so no state carries between cases.
 */
#include "share/ElideLocal8Bit.h"
#include "share/GSMBottomWidget2.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

namespace {

// Takes the first argument of each recorded emission as a bool, in emission order.
QList<bool> states(const QSignalSpy &spy)
{
    QList<bool> out;
    for (const auto &args : spy)
        out << args.at(0).toBool();
    return out;
}

// The toggle button is found by its object name, so this returns null if the widget names it
// differently.
QPushButton *toggle(GSMBottomWidget2 &bar)
{
    return bar.findChild<QPushButton *>("mBtn");
}

} // namespace

class TestGSMBottomWidget2 : public QObject
{
    Q_OBJECT

private slots:
    void elideLocal8Bit_data();
    void elideLocal8Bit();
    void toggleClicksAlternateAndRestyle();
    void setShareStatusReportsEvenWhenUnchanged();
    void configNameIsShortenedTo20Bytes();
};

void TestGSMBottomWidget2::elideLocal8Bit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("shown");
    // Worked rows. "新配置" plus 14 digits is 3×2+14 = 20 bytes and fits; one more digit makes 21, so
    // the cut keeps 20 bytes and appends "...". Nineteen digits plus "中" is 21 bytes, and the
    // two-byte character cannot be split, so only 19 bytes stay. Twelve Chinese characters are 24
    // bytes, so ten are kept.
    QTest::newRow("empty") << "" << 20 << "";
    QTest::newRow("exactly 20 bytes") << "新配置12345678901234" << 20 << "新配置12345678901234";
    QTest::newRow("21 bytes") << "新配置123456789012345" << 20 << "新配置12345678901234...";
    QTest::newRow("Chinese character crossing the limit") << "1234567890123456789中" << 20
                                                           << "1234567890123456789...";
    QTest::newRow("all Chinese") << "一二三四五六七八九十十一" << 20 << "一二三四五六七八九十...";
    QTest::newRow("short") << "默认配置" << 20 << "默认配置";
    QTest::newRow("other limit") << "abcdef" << 3 << "abc...";
}

void TestGSMBottomWidget2::elideLocal8Bit()
{
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QString, shown);
    // The counting is meant for the real code page, not its ASCII fallback.
    QVERIFY(QTextCodec::codecForName("GB2312"));
    QCOMPARE(::elideLocal8Bit(text, maxBytes, "..."), shown);
}

void TestGSMBottomWidget2::toggleClicksAlternateAndRestyle()
{
    GSMBottomWidget2 bar;
    bar.show();
    QSignalSpy spy(&bar, &GSMBottomWidget2::sig_shareWidgetStatusChange);
    // The closed look names both the normal and the hover picture; the open look must drop the
    // normal one and use the pressed picture.
    const QString closedLook = toggle(bar)->styleSheet();
    QVERIFY(closedLook.contains(":/pictures/pictures/zhu_zhinengmoshi_normal.png"));
    QVERIFY(closedLook.contains(":/pictures/pictures/zhu_zhinengmoshi_hoven.png"));
    // Checks that the resource really exists, so that a style sheet naming a missing picture still
    // fails.
    QVERIFY(QFile::exists(":/pictures/pictures/zhu_zhinengmoshi_normal.png"));

    QTest::mouseClick(toggle(bar), Qt::LeftButton);
    const QString openLook = toggle(bar)->styleSheet();
    QVERIFY(openLook.contains(":/pictures/pictures/zhu_zhinengmoshi_press.png"));
    QVERIFY(!openLook.contains("zhu_zhinengmoshi_normal.png"));
    QVERIFY(QFile::exists(":/pictures/pictures/zhu_zhinengmoshi_press.png"));

    QTest::mouseClick(toggle(bar), Qt::LeftButton);
    // Two clicks send open then closed, and the second click brings back exactly the first style
    // sheet.
    QCOMPARE(states(spy), (QList<bool>{true, false}));
    QCOMPARE(toggle(bar)->styleSheet(), closedLook);
}

void TestGSMBottomWidget2::setShareStatusReportsEvenWhenUnchanged()
{
    GSMBottomWidget2 bar;
    QSignalSpy spy(&bar, &GSMBottomWidget2::sig_shareWidgetStatusChange);
    // Every call emits, even when the state does not change: false, true, true.
    bar.setShareStatus(false);
    bar.setShareStatus(true);
    bar.setShareStatus(true);
    QCOMPARE(states(spy), (QList<bool>{false, true, true}));

    // A click after the main window closed the list opens it again.
    bar.setShareStatus(false);
    QTest::mouseClick(toggle(bar), Qt::LeftButton);
    QCOMPARE(states(spy).last(), true);
}

void TestGSMBottomWidget2::configNameIsShortenedTo20Bytes()
{
    GSMBottomWidget2 bar;
    auto *name = bar.findChild<QLabel *>("mConfigName");
    bar.setConfigName("新配置1");
    QCOMPARE(name->text(), QStringLiteral("新配置1"));
    // Thirteen characters make 26 bytes, more than the 20-byte limit, so the first ten characters
    // (20 bytes) are kept followed by "...".
    bar.setConfigName("一个名字很长很长的配置文件");
    QCOMPARE(name->text(), QStringLiteral("一个名字很长很长的配..."));
}

QTEST_MAIN(TestGSMBottomWidget2)
#include "tst_GSMBottomWidget2.moc"
