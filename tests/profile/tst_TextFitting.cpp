/*
 * Tests the text-fitting helpers. elideText and the per-widget setters cut text with a trailing
 * ellipsis when it does not fit in a fraction of the widget's width, and always put the full text
 * in the tooltip. setTextEdit centres only text that fits, and getErrorCodeText maps server codes
 * to translatable messages. Every widget gets one fixed font at 14 px, which initTestCase checks,
 * so all widths are exact pixel counts. Each pixel limit is the text's measured width plus an
 * offset and is turned back into a widget width for the setter under test, so each case sits just
 * inside, exactly on, or past the boundary.
 */
#include "common/MarkingTranslator.h"
#include "profile/ErrorCodeText.h"
#include "profile/TextFitting.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <climits>
#include <functional>
#include <memory>

namespace {

// A single ellipsis character, so chopped(1) removes exactly it.
const QString ellipsis = QString(QChar(0x2026));

// Every widget gets this font while the application keeps its own, so a setter that measures
// in the wrong font misses the boundary.
QFont testFont()
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // At 14 px each CJK glyph is 14 px wide; initTestCase checks this as 8 × 14 for chineseText.
    font.setPixelSize(14);
    return font;
}

// One value per setter; the three push-button values differ only in the factor passed to
// setPushButtonText.
enum class Setter { PushButton08, PushButton10, PushButton12, AbstractButton, CheckBox, Label, LineEdit };

// The width each setter hands to elideText, from the widget's width.
int availableWidth(Setter setter, int width)
{
    switch (setter) {
    // int() cuts toward zero, so a 101 px button gives int(80.8) = 80.
    case Setter::PushButton08: return int(width * 0.8);
    case Setter::PushButton10: return int(width * 1.0);
    case Setter::PushButton12: return int(width * 1.2);
    case Setter::AbstractButton: return int(width * 1.2);
    case Setter::CheckBox: return width;
    case Setter::Label: return int(width * 1.2);
    case Setter::LineEdit: return width;
    }
    return width;
}

// A widget width whose pixel limit is exactly `limit`, or -1.
int widgetWidthForLimit(Setter setter, int limit)
{
    // elideText itself keeps four fifths of the width it is given, so the limit is int(int(width ×
    // factor) × 0.8). The search returns the first width that yields it, or -1 when truncation
    // skips it. For a check box and limit 100, 125 gives 100 and is returned, even though 126
    // gives 100 as well.
    for (int width = 1; width < 4000; ++width) {
        if (int(availableWidth(setter, width) * 0.8) == limit)
            return width;
    }
    return -1;
}

// What a setter left on the widget: the visible text and the tooltip.
struct Applied
{
    QString shown;
    QString toolTip;
};

Applied applySetter(Setter setter, int width, const QString &text)
{
    // The widget is owned here and deleted when the function returns; the `shown` lambda holds a
    // raw pointer that stays valid until then.
    std::unique_ptr<QWidget> widget;
    std::function<QString()> shown;
    switch (setter) {
    case Setter::PushButton08:
    case Setter::PushButton10:
    case Setter::PushButton12: {
        auto *button = new QPushButton;
        widget.reset(button);
        button->setFont(testFont());
        // resize sets the width the setter measures, even though the widget is never shown.
        button->resize(width, 30);
        const double factor = setter == Setter::PushButton08   ? 0.8
                              : setter == Setter::PushButton10 ? 1.0
                                                               : 1.2;
        setPushButtonText(button, text, factor);
        shown = [button] { return button->text(); };
        break;
    }
    case Setter::AbstractButton: {
        auto *button = new QToolButton;
        widget.reset(button);
        button->setFont(testFont());
        button->resize(width, 30);
        setAbstractButtonText(button, text);
        shown = [button] { return button->text(); };
        break;
    }
    case Setter::CheckBox: {
        auto *box = new QCheckBox;
        widget.reset(box);
        box->setFont(testFont());
        box->resize(width, 30);
        setCheckBoxText(box, text);
        shown = [box] { return box->text(); };
        break;
    }
    case Setter::Label: {
        auto *label = new QLabel;
        widget.reset(label);
        label->setFont(testFont());
        label->resize(width, 30);
        setLabelText(label, text);
        shown = [label] { return label->text(); };
        break;
    }
    case Setter::LineEdit: {
        auto *edit = new QLineEdit;
        widget.reset(edit);
        edit->setFont(testFont());
        edit->resize(width, 30);
        // The line edit setter works on the placeholder, not the text.
        setLineEditPlaceholderText(edit, text);
        shown = [edit] { return edit->placeholderText(); };
        break;
    }
    }
    // Both values are read before the widget is destroyed.
    return {shown(), widget->toolTip()};
}

// Each paragraph is one block, and every block must carry horizontal centring.
bool isCentred(const QTextEdit &edit)
{
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        if (!(block.blockFormat().alignment() & Qt::AlignHCenter))
            return false;
    }
    return true;
}

// A Latin text that Qt's eliding cuts even at exactly its own measured width.
const QString boundaryText = QStringLiteral("Restore defaults");
// Eight glyphs, 112 px in the test font.
const QString chineseText = QStringLiteral("恢复默认设置按键");

} // namespace

// Needed so Setter can be a test-data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Setter)

class TestTextFitting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void elideTextLimit_data();
    void elideTextLimit();
    void settersFitToTheirWidth_data();
    void settersFitToTheirWidth();
    void textEditCentresWhatFits_data();
    void textEditCentresWhatFits();
    void errorCodeMessages_data();
    void errorCodeMessages();
    void errorCodeMessagesUseTheQObjectContext();
    void labelShowsErrorCodeMessage();
};

void TestTextFitting::initTestCase()
{
    // Chinese glyphs must come from a real CJK font, or every width below means nothing.
    QCOMPARE(QFontInfo(testFont()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    const QFontMetrics metrics(testFont());
    // Every limit below is derived from this width, so a wrong glyph width would move every
    // boundary.
    QCOMPARE(metrics.horizontalAdvance(chineseText), 8 * 14);
    // Confirms the premise of the "at limit" rows: Qt cuts this text even at its own measured
    // width.
    QVERIFY(metrics.elidedText(boundaryText, Qt::ElideRight, metrics.horizontalAdvance(boundaryText))
            != boundaryText);
}

void TestTextFitting::elideTextLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limitOffset"); // pixel limit minus the text's width
    QTest::addColumn<bool>("elided");

    // The text must be strictly narrower than the limit to stay whole; an equal width is cut.
    QTest::newRow("one pixel to spare") << boundaryText << 1 << false;
    QTest::newRow("exactly as wide as the limit") << boundaryText << 0 << true;
    QTest::newRow("much wider") << boundaryText << -40 << true;
    QTest::newRow("chinese fits") << chineseText << 1 << false;
    QTest::newRow("chinese wider") << chineseText << -20 << true;
    // Empty text is returned as is.
    QTest::newRow("empty text") << QString() << 1 << false;
}

void TestTextFitting::elideTextLimit()
{
    QFETCH(QString, text);
    QFETCH(int, limitOffset);
    QFETCH(bool, elided);

    const QFontMetrics metrics(testFont());
    const int limit = metrics.horizontalAdvance(text) + limitOffset;
    // Any width whose four fifths, cut toward zero, give the limit.
    const int width = (limit * 5 + 3) / 4;
    QCOMPARE(int(width * 0.8), limit);

    const QString result = elideText(testFont(), text, width);
    if (elided) {
        QVERIFY(result != text);
        QVERIFY(result.endsWith(ellipsis));
        // The cut text, ellipsis included, fits within the limit.
        QVERIFY(metrics.horizontalAdvance(result) <= limit);
        // Only the end is cut: what remains before the ellipsis is a prefix of the original.
        QVERIFY(text.startsWith(result.chopped(1)));
    } else {
        QCOMPARE(result, text);
    }
}

void TestTextFitting::settersFitToTheirWidth_data()
{
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limitOffset");
    QTest::addColumn<bool>("elided");

    const QList<QPair<const char *, Setter>> setters = {
        {"push button 0.8", Setter::PushButton08},
        {"push button 1.0", Setter::PushButton10},
        {"push button 1.2", Setter::PushButton12},
        {"abstract button", Setter::AbstractButton},
        {"check box", Setter::CheckBox},
        {"label", Setter::Label},
        {"line edit placeholder", Setter::LineEdit},
    };
    for (const auto &s : setters) {
        QTest::addRow("%s fits", s.first) << s.second << boundaryText << 1 << false;
        QTest::addRow("%s at limit", s.first) << s.second << boundaryText << 0 << true;
        // Each setter gets three rows: one pixel to spare, exactly at the limit, and CJK text 30
        // px too wide.
        QTest::addRow("%s chinese too wide", s.first) << s.second << chineseText << -30 << true;
    }
}

void TestTextFitting::settersFitToTheirWidth()
{
    QFETCH(Setter, setter);
    QFETCH(QString, text);
    QFETCH(int, limitOffset);
    QFETCH(bool, elided);

    const QFontMetrics metrics(testFont());
    const int limit = metrics.horizontalAdvance(text) + limitOffset;
    const int width = widgetWidthForLimit(setter, limit);
    // A -1 from the search means no widget width gives this limit, and the row fails here.
    QVERIFY(width > 0);

    const Applied applied = applySetter(setter, width, text);
    // The tooltip holds the full text whether or not the text was cut.
    QCOMPARE(applied.toolTip, text);
    if (elided) {
        QVERIFY(applied.shown.endsWith(ellipsis));
        QVERIFY(metrics.horizontalAdvance(applied.shown) <= limit);
    } else {
        QCOMPARE(applied.shown, text);
    }
}

void TestTextFitting::textEditCentresWhatFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widthOffset"); // edit width minus the text's width
    QTest::addColumn<bool>("centred");

    // Unlike eliding, a text exactly as wide as the edit still counts as fitting and is centred.
    QTest::newRow("exactly as wide") << chineseText << 0 << true;
    QTest::newRow("one pixel wider than the edit") << chineseText << -1 << false;
    QTest::newRow("narrow text") << QStringLiteral("确定") << 100 << true;
    // Both paragraphs must be centred, not just the first.
    QTest::newRow("every paragraph") << QStringLiteral("第一行\n第二行") << 200 << true;
}

void TestTextFitting::textEditCentresWhatFits()
{
    QFETCH(QString, text);
    QFETCH(int, widthOffset);
    QFETCH(bool, centred);

    QTextEdit edit;
    edit.setFont(testFont());
    // The edit's width is the text's width plus the offset, so the offset moves the row across the
    // boundary.
    edit.resize(QFontMetrics(testFont()).horizontalAdvance(text) + widthOffset, 80);
    setTextEdit(&edit, text);
    // The text edit never elides; the full text stays in the document either way.
    QCOMPARE(edit.toPlainText(), text);
    QCOMPARE(isCentred(edit), centred);
}

void TestTextFitting::errorCodeMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("-1") << -1 << QStringLiteral("系统异常");
    QTest::newRow("0") << 0 << QStringLiteral("成功");
    QTest::newRow("1") << 1 << QStringLiteral("失败");
    QTest::newRow("2") << 2 << QStringLiteral("签名错误");
    QTest::newRow("3") << 3 << QStringLiteral("远程调用超时");
    QTest::newRow("4") << 4 << QStringLiteral("错误的请求");
    QTest::newRow("5") << 5 << QStringLiteral("请求已过期");
    QTest::newRow("6") << 6 << QStringLiteral("没有访问权限");
    QTest::newRow("7") << 7 << QStringLiteral("缺少必要的参数");
    QTest::newRow("10001") << 10001 << QStringLiteral("用户不存在");
    QTest::newRow("10002") << 10002 << QStringLiteral("无效的用户");
    QTest::newRow("10003") << 10003 << QStringLiteral("邮箱或密码错误");
    QTest::newRow("10004") << 10004 << QStringLiteral("用户登录失败");
    QTest::newRow("10005") << 10005 << QStringLiteral("注册失败");
    QTest::newRow("10006") << 10006 << QStringLiteral("该邮箱已经注册过\uFF0C请换个邮箱注册");
    QTest::newRow("10007") << 10007 << QStringLiteral("新旧密码相同");
    QTest::newRow("10008") << 10008 << QStringLiteral("您不是会员,请先注册");
    QTest::newRow("10009") << 10009 << QStringLiteral("两次密码输入不一致");
    QTest::newRow("10010") << 10010 << QStringLiteral("邮箱格式错误");
    QTest::newRow("10011") << 10011 << QStringLiteral("登录超时");
    QTest::newRow("10012") << 10012 << QStringLiteral("旧密码错误");
    QTest::newRow("10013") << 10013 << QStringLiteral("邮箱不能为空");
    QTest::newRow("10014") << 10014 << QStringLiteral("密码不能为空");
    QTest::newRow("10015") << 10015 << QStringLiteral("验证码已过有效期");
    QTest::newRow("10016") << 10016 << QStringLiteral("验证码发送次数超额,请明天再尝试");
    QTest::newRow("10017") << 10017 << QStringLiteral("验证码错误");
    QTest::newRow("10018") << 10018 << QStringLiteral("您已验证,无需重复");
    QTest::newRow("10019") << 10019 << QStringLiteral("验证码错误:请填写您当时核对成功的验证码");
    QTest::newRow("10020") << 10020 << QStringLiteral("用户被冻结或已被注销");
    QTest::newRow("10021") << 10021 << QStringLiteral("手机号码长度不能超过20个字符");
    QTest::newRow("10022") << 10022 << QStringLiteral("邮箱长度不能超过50个字符");
    QTest::newRow("10023") << 10023 << QStringLiteral("昵称长度不能超过50个字符");
    QTest::newRow("10024") << 10024 << QStringLiteral("用户名长度不能超过50个字符");
    QTest::newRow("10025") << 10025 << QStringLiteral("密码长度不能超过20个字符");
    QTest::newRow("10026") << 10026 << QStringLiteral("平台参数错误");
    QTest::newRow("10027") << 10027 << QStringLiteral("用户名不能为空");
    QTest::newRow("10028") << 10028 << QStringLiteral("昵称不能为空");
    QTest::newRow("10029") << 10029 << QStringLiteral("验证码不能为空");
    QTest::newRow("10030") << 10030 << QStringLiteral("请输入6位验证码");
    QTest::newRow("10031") << 10031 << QStringLiteral("该账号操作过于频繁\uFF0C已被禁用");
    // 10050 is known even though the codes between 10031 and 10050 are not.
    QTest::newRow("10050") << 10050 << QStringLiteral("昵称不能超过21个字符,一个汉字占3个字符,表情占4个字符");
    // Unknown codes, including the gap above 10031, negative values and INT_MIN, all fall back to
    // the same message.
    QTest::newRow("-2 unknown") << -2 << QStringLiteral("系统繁忙");
    QTest::newRow("8 unknown") << 8 << QStringLiteral("系统繁忙");
    QTest::newRow("10032 unknown") << 10032 << QStringLiteral("系统繁忙");
    QTest::newRow("10049 unknown") << 10049 << QStringLiteral("系统繁忙");
    QTest::newRow("INT_MIN unknown") << INT_MIN << QStringLiteral("系统繁忙");
}

void TestTextFitting::errorCodeMessages()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(getErrorCodeText(code), message);
}

void TestTextFitting::errorCodeMessagesUseTheQObjectContext()
{
    // The installed translator adds "T:" to what it translates, so both the known message and the
    // fallback must go through translation.
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QString known = getErrorCodeText(10001);
    const QString unknown = getErrorCodeText(12345);
    // Removed before the comparisons, because a failing QCOMPARE returns early and would leave the
    // translator installed.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(known, QStringLiteral("T:用户不存在"));
    QCOMPARE(unknown, QStringLiteral("T:系统繁忙"));
}

void TestTextFitting::labelShowsErrorCodeMessage()
{
    // A 1000 px label shows the whole message, with the same text as its tooltip.
    QLabel wide;
    wide.setFont(testFont());
    wide.resize(1000, 30);
    setLabelErrorCodeText(&wide, 10003);
    QCOMPARE(wide.text(), QStringLiteral("邮箱或密码错误"));
    QCOMPARE(wide.toolTip(), QStringLiteral("邮箱或密码错误"));

    // At 40 px the message is cut, but the tooltip still holds all of it.
    QLabel narrow;
    narrow.setFont(testFont());
    narrow.resize(40, 30);
    setLabelErrorCodeText(&narrow, 10003);
    QVERIFY(narrow.text().endsWith(ellipsis));
    QCOMPARE(narrow.toolTip(), QStringLiteral("邮箱或密码错误"));
}

QTEST_MAIN(TestTextFitting)
#include "tst_TextFitting.moc"
