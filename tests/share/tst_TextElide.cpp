/*
 * Tests three text helpers with table-driven cases: insertLineBreaks, elideLocal8Bit (cuts by
 * GB2312 byte count) and elideToWidth (cuts by pixel width). Each case compares the exact output
 * string, including the "..." marker that is added only when text is dropped.
 */
#include "share/ElideLocal8Bit.h"
#include "share/TextElide.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextCodec>
#include <QtTest>

// The text helpers of the sharing center: line breaks of the confirmation text, the byte
// cut of names and descriptions at the rows' limits, and the pixel cut of the macro row.
class TestTextElide : public QObject
{
    Q_OBJECT

private slots:
    void insertLineBreaksAfterEveryWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        const QString a25(25, 'a');
        QTest::newRow("empty stays empty") << QString() << 25 << QString();
        QTest::newRow("short text unchanged") << "确定删除此配置?" << 25 << "确定删除此配置?";
        // A break is inserted after each full run of `width` characters, even at the very end, so
        // exactly 25 characters gain a trailing newline.
        QTest::newRow("exactly 25 ends with a break") << a25 << 25 << a25 + "\n";
        QTest::newRow("26 gives 25 and 1") << a25 + "b" << 25 << a25 + "\nb";
        QTest::newRow("50 gives two breaks") << a25 + a25 << 25 << a25 + "\n" + a25 + "\n";
        // The existing newline is counted as the third character, so a second newline follows it;
        // then "cde" fills a run and "f" is left over.
        QTest::newRow("existing breaks count as characters")
            << "ab\ncdef" << 3 << "ab\n\ncde\nf";
        QTest::newRow("an emoji is never split")
            << QString("ab") + QString::fromUtf8("😀") + "cd" << 3 << QString("ab") + QString::fromUtf8("😀") + "\ncd";
        // A width of 0 turns breaking off instead of looping forever or breaking after every
        // character.
        QTest::newRow("no width, no breaks") << "abc" << 0 << "abc";
    }
    void insertLineBreaksAfterEveryWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(insertLineBreaks(text, width), expected);
    }

    void elideLocal8BitCountsGb2312Bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        const QString emoji = QString::fromUtf8("😀");
        QTest::newRow("8 Chinese fit 16") << "一二三四五六七八" << 16 << "一二三四五六七八";
        QTest::newRow("9 Chinese keep 8") << "一二三四五六七八九" << 16 << "一二三四五六七八...";
        QTest::newRow("17 ASCII keep 16") << QString(17, 'x') << 16 << QString(16, 'x') + "...";
        // The limit is 4 bytes: "a" takes 1 and "一" takes 2, so 3 bytes are used. "二" would bring
        // the total to 5, so it is dropped whole rather than split.
        QTest::newRow("a Chinese character crossing the limit goes whole")
            << "a一二" << 4 << "a一...";
        QTest::newRow("28-byte description whole") << QString(14, QChar(0x4E2D)) << 28 << QString(14, QChar(0x4E2D));
        QTest::newRow("same description cut at 20") << QString(14, QChar(0x4E2D)) << 20 << QString(10, QChar(0x4E2D)) + "...";
        // The codec writes one substitute byte for a character it cannot hold.
        QTest::newRow("emoji counts as the codec writes it") << emoji + emoji + "ab" << 3 << emoji + emoji + "a...";
        // "abc" fills all 3 bytes, so the emoji after it cannot fit and is dropped as a unit.
        QTest::newRow("emoji kept or dropped whole") << "abc" + emoji << 3 << "abc...";
    }
    void elideLocal8BitCountsGb2312Bytes()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, expected);
        QCOMPARE(elideLocal8Bit(text, maxBytes, "..."), expected);
    }

    // The locale stays UTF-8 on this platform (file names depend on it), where a Chinese
    // character takes three bytes: the limit must still count two.
    void elideLocal8BitIgnoresTheLocaleCodec()
    {
        QTextCodec *before = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        const QString cut = elideLocal8Bit("一二三四五六七八九", 16, "...");
        // The locale codec is put back before the comparison, so a failing check does not leave
        // UTF-8 set for later tests.
        QTextCodec::setCodecForLocale(before);
        QCOMPARE(cut, QString("一二三四五六七八..."));
    }

    void elideToWidthStopsAtTheFirstCharacterPastTheWidth()
    {
        const QString family = "Source Han Sans CN";
        QFont font(family);
        font.setPointSize(12);
        const QFontMetrics metrics(font);
        const QString text = "宏描述的内容比一列更宽一些宏描述的内容比一列更宽一些";
        // The width is exactly that of the first five characters, so the cut must land at a
        // character edge.
        const int width = metrics.boundingRect(text.left(5)).width();

        const QString cut = elideToWidth(text, width, "...", 12, family);
        QVERIFY(cut.endsWith("..."));
        const QString kept = cut.chopped(3);
        QVERIFY(text.startsWith(kept));
        // The kept text must fit the width, and adding one more character must go past it: the cut
        // stops at the first character that overflows.
        QVERIFY(metrics.boundingRect(kept).width() <= width);
        QVERIFY(metrics.boundingRect(text.left(kept.size() + 1)).width() > width);

        // Text that already fits, and empty text, come back unchanged with no "..." added.
        QCOMPARE(elideToWidth("短", 207, "...", 12, family), QString("短"));
        QCOMPARE(elideToWidth(QString(), 207, "...", 12, family), QString());
    }
};

QTEST_MAIN(TestTextElide)
#include "tst_TextElide.moc"
