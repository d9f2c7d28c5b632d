/*
 * Tests the transient notice box and its controller. ShownTexts records every appearance of the
 * box from its own show and hide events. Tests call slotShowTips directly or go through the
 * GSMWidgetTipsCtl singleton, and check queueing, display time, the icon per type, layout and
 * centring. Tests that use the controller give it their local box and set it back to nullptr
 * before returning, because the singleton outlives the box.
 */
#include "share/GSMWidgetTips.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QThread>
#include <QtTest>

namespace {

// Every time the box came up, with the text it came up with, and when it went away: read
// from the box's own show and hide events, so a busy machine cannot make a tip slip by.
class ShownTexts : public QObject
{
public:
    // The clock starts when the recorder is made, so hiddenAtMs counts from here; the tests make
    // the recorder right before the first tip.
    explicit ShownTexts(GSMWidgetTips *tips)
        : m_tips(tips)
    {
        m_clock.start();
        tips->installEventFilter(this);
    }
    QStringList texts;
    QList<qint64> hiddenAtMs;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text is read at the Show event, so each appearance is tied to the tip that caused
        // it.
        if (watched == m_tips && event->type() == QEvent::Show)
            texts << m_tips->currentText();
        else if (watched == m_tips && event->type() == QEvent::Hide)
            hiddenAtMs << m_clock.elapsed();
        // Returning false lets the box handle its own show and hide events as usual.
        return false;
    }

private:
    GSMWidgetTips *m_tips;
    QElapsedTimer m_clock;
};

} // namespace

class TestGSMWidgetTips : public QObject
{
    Q_OBJECT

private slots:
    void fourAtOnceDropTheSecond()
    {
        QWidget window;
        window.resize(800, 600);
        GSMWidgetTips tips(&window);
        window.show();
        ShownTexts shown(&tips);
        // Four tips back to back: "one" shows, "two" is dropped, and "three" and "four" wait to
        // follow in order.
        tips.slotShowTips("one", GSMDialogTipsFail, 60);
        tips.slotShowTips("two", GSMDialogTipsFail, 60);
        tips.slotShowTips("three", GSMDialogTipsFail, 60);
        tips.slotShowTips("four", GSMDialogTipsFail, 60);
        QCOMPARE(tips.currentText(), QString("one"));
        QCOMPARE(tips.waitingTexts(), QStringList({"three", "four"}));
        // Each tip stays 60 ms plus its animations; 5 s is only an upper bound for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!tips.isShowingTip() && tips.waitingTexts().isEmpty(), 5000);
        QCOMPARE(shown.texts, QStringList({"one", "three", "four"}));
        QVERIFY(tips.isHidden());
    }

    void noticeStaysForItsTimeThenCloses()
    {
        QWidget window;
        window.resize(800, 600);
        GSMWidgetTips tips(&window);
        window.show();
        const auto animations = tips.findChildren<QPropertyAnimation *>();
        // Exactly two animations are expected, both 200 ms on the geometry of mMainWidget.
        QCOMPARE(animations.size(), 2);
        for (auto *a : animations) {
            QCOMPARE(a->duration(), 200);
            QCOMPARE(a->propertyName(), QByteArray("geometry"));
            QCOMPARE(a->targetObject()->objectName(), QString("mMainWidget"));
        }
        ShownTexts shown(&tips);
        tips.slotShowTips("保存成功", GSMDialogTipsSuccess, 400);
        QVERIFY(tips.isVisible());
        QVERIFY(tips.isShowingTip());
        QTRY_VERIFY_WITH_TIMEOUT(tips.isHidden(), 5000);
        // Up once, and not gone before its time and the closing animation.
        QCOMPARE(shown.texts, QStringList{"保存成功"});
        QCOMPARE(shown.hiddenAtMs.size(), 1);
        // 400 ms on screen plus a 200 ms closing animation, with 20 ms of slack for timer
        // rounding: hidden no sooner than 580 ms after the recorder started.
        QVERIFY2(shown.hiddenAtMs.first() >= 400 + 200 - 20, qPrintable(QString::number(shown.hiddenAtMs.first())));
        QVERIFY(!tips.isShowingTip());
    }

    void iconByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("picture");
        // Type 0 shows success, 1 failure, and 2 its own picture; 5, beyond the named values,
        // falls back to success.
        QTest::newRow("0 success") << 0 << ":/logo_success.png";
        QTest::newRow("1 failure") << 1 << ":/logo_fail.png";
        QTest::newRow("2") << 2 << ":/2.png";
        QTest::newRow("5 success") << 5 << ":/logo_success.png";
    }

    void iconByType()
    {
        QFETCH(int, type);
        QFETCH(QString, picture);
        GSMWidgetTips tips;
        // The row's int is converted to the enumeration here so one data column can cover every
        // case.
        tips.slotShowTips("x", GSMDialogTipsType(type), 50);
        auto *logo = tips.findChild<QLabel *>("mLogo");
        QVERIFY(logo);
        QCOMPARE(logo->styleSheet(), "background-color: transparent;border-image: url(" + picture
                                         + ");border-radius: 2px;");
        // The picture named in the style sheet must also exist in the resources.
        QVERIFY(!QPixmap(picture).isNull());
        QCOMPARE(tips.findChild<QLabel *>("mTitle")->text(), QString("x"));
    }

    // "Any other value shows success" is used with values beyond the enumerators (5). This
    // test program is built to stop on reading an enumeration value that is not valid for its
    // type (-fsanitize=enum), so the value must travel the notifier's path as a valid one.
    void valueBeyondEnumeratorsShowsSuccess()
    {
        GSMWidgetTips tips;
        GSMWidgetTipsCtl::instance().setTipsWidget(&tips);
        // The spy counts sigShowTips, through which the controller reaches the box, and keeps the
        // value it carried.
        QSignalSpy asked(&tips, &GSMWidgetTips::sigShowTips);
        GSMWidgetTipsCtl::instance().showTips("x", GSMDialogTipsType(5), 50);
        // Cleared before the checks, so the singleton never keeps a pointer to this local box.
        GSMWidgetTipsCtl::instance().setTipsWidget(nullptr);
        QCOMPARE(asked.count(), 1);
        const GSMDialogTipsType type = asked.at(0).at(1).value<GSMDialogTipsType>();
        QCOMPARE(int(type), 5);
        QCOMPARE(tips.findChild<QLabel *>("mLogo")->styleSheet(),
                 QString("background-color: transparent;border-image: url(:/logo_success.png);border-radius: 2px;"));
    }

    void formAsDesigned()
    {
        GSMWidgetTips tips;
        // Fixed size from the form, and hidden until a tip arrives.
        QCOMPARE(tips.size(), QSize(165, 110));
        QCOMPARE(tips.findChild<QLabel *>("mLogo")->size(), QSize(30, 30));
        QCOMPARE(tips.findChild<QLabel *>("mTitle")->width(), 149);
        QVERIFY(tips.isHidden());
    }

    // The box is narrow; a notice of a sentence (the refusal to end during a firmware write)
    // is read whole, on two lines, not cut at both ends.
    void sentenceIsShownWhole()
    {
        GSMWidgetTips tips;
        const QString text = QStringLiteral("固件升级中，请在升级完成后退出");
        tips.slotShowTips(text, GSMDialogTipsFail, 50);
        auto *label = tips.findChild<QLabel *>("mTitle");
        // Polishing first settles the style and font, so the measurement uses what will be drawn.
        label->ensurePolished();
        const QRect room = label->contentsRect();
        // The rectangle the text needs when word-wrapped inside the label's contents width; it
        // must fit within that room.
        const QRect needed = label->fontMetrics().boundingRect(room, label->alignment() | Qt::TextWordWrap, text);
        QVERIFY(label->wordWrap());
        QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                       .arg(needed.width()).arg(needed.height())
                                                       .arg(room.width()).arg(room.height())));
        QVERIFY(tips.rect().contains(label->geometry()));
    }

    void centredOnItsParent()
    {
        QWidget window;
        window.setGeometry(100, 100, 800, 600);
        GSMWidgetTips tips(&window);
        tips.slotShowTips("x", GSMDialogTipsSuccess, 50);
        QCOMPARE(tips.geometry().center(), window.geometry().center());
    }

    void controllerWithoutWidgetOnlyLogs()
    {
        GSMWidgetTipsCtl::instance().setTipsWidget(nullptr);
        // ignoreMessage fails the test if this debug line is not printed, and also keeps it out of
        // the output.
        QTest::ignoreMessage(QtDebugMsg, "error: mTipsWidget == nullptr");
        GSMWidgetTipsCtl::instance().showTips("lost", GSMDialogTipsFail, 2000);
    }

    void controllerReachesWidgetFromAnyThread()
    {
        QWidget window;
        window.resize(800, 600);
        GSMWidgetTips tips(&window);
        window.show();
        GSMWidgetTipsCtl::instance().setTipsWidget(&tips);
        GSMWidgetTipsCtl::instance().showTips("gui", GSMDialogTipsSuccess, 100);
        QCOMPARE(tips.currentText(), QString("gui"));

        // QThread::create runs this call on a thread other than the GUI thread.
        QThread *worker = QThread::create([] { GSMWidgetTipsCtl::instance().showTips("worker", GSMDialogTipsFail, 100); });
        worker->start();
        QVERIFY(worker->wait(5000));
        // Deleted only after wait returned true, when the thread has finished.
        delete worker;
        // The worker's text reaches the box only once the GUI thread's event loop runs, which QTRY
        // does while it waits.
        QTRY_COMPARE_WITH_TIMEOUT(tips.currentText(), QString("worker"), 5000);
        GSMWidgetTipsCtl::instance().setTipsWidget(nullptr);
    }
};

QTEST_MAIN(TestGSMWidgetTips)
#include "tst_GSMWidgetTips.moc"
