/*
 * Runs the parameter page against SystemParameters storage and a gsettings script placed first on
 * PATH, which appends each argument list it receives to desktop.txt in a temporary folder. Tests
 * store a pointer speed or wheel-line count through SystemParameters and build the page. They then
 * drive its slider, spin box and radio buttons and read the stored values back, or scan
 * desktop.txt. An AnalyticsProbe mark taken before each action limits which events are checked.
 * The report-rate tests look only at sig_SendReportRate and the event labels.
 */
#include "WidgetDriving.h"
#include "common/AnalyticsProbe.h"
#include "common/ProcessTestSupport.h"
#include "pages/parameter/ComputerParameterPage.h"
#include "platform/sysparam/SystemParameters.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns null when no radio button has that name, and callers dereference it unchecked.
QRadioButton *radio(QWidget &page, const char *name)
{
    return page.findChild<QRadioButton *>(name);
}

void clickRadio(QRadioButton *button)
{
    // Clicks at x 8, mid-height, which is inside the 20-pixel indicator area that
    // disabledChoicesLookDisabled measures.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

int wheelLines()
{
    // If the read leaves lines untouched, the result is 0, because the return value is ignored.
    UINT lines = 0;
    SystemParameters::getWheelScrollLines(&lines);
    // The cast lets the one-screen setting compare as -1 in oneScreenAndBackToLines.
    return int(lines);
}

int pointerSpeed()
{
    int speed = 0;
    SystemParameters::getMouseSpeed(&speed);
    return speed;
}

} // namespace

// The page as the program runs it: the pointer parameters go through the shell's controller to
// the user's saved settings and to the desktop's settings tool (a stand-in on PATH records
// what the desktop was told), both inside a temporary folder.
class TestComputerParameterPage : public QObject
{
    Q_OBJECT

private:
    // Holds the gsettings script and desktop.txt, and is removed along with the test object.
    QTemporaryDir m_bin;
    // The PATH as found at start, put back in cleanupTestCase.
    QByteArray m_oldPath;
    QScopedPointer<AnalyticsProbe> m_analytics;

    QString desktopLog() const
    {
        QFile file(m_bin.filePath("desktop.txt"));
        // Gives an empty string before the script's first run, because desktop.txt does not exist
        // yet.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        m_analytics.reset(new AnalyticsProbe); // also gives the user settings their own folder
        QVERIFY(m_analytics->isValid());
        QVERIFY(m_bin.isValid());
        // The script appends its arguments to desktop.txt. The log path is single-quoted, so
        // spaces in the temporary path survive.
        QVERIFY(writeScript(m_bin.filePath("gsettings"),
                            "echo \"$*\" >> '" + QFile::encodeName(m_bin.filePath("desktop.txt")) + "'\n"));
        m_oldPath = qgetenv("PATH");
        // Prepending the folder makes a gsettings call by name find this script before any other
        // on PATH.
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + m_oldPath);
    }

    void cleanupTestCase()
    {
        qputenv("PATH", m_oldPath);
        m_analytics.reset();
    }

    void formTextsAndPlaces()
    {
        ComputerParameterPage page;
        QCOMPARE(page.objectName(), QStringLiteral("ComputerParameterPage"));
        // The page has a fixed size of 406 by 444, with the slider and spin box at fixed places.
        QCOMPARE(page.size(), QSize(406, 444));
        QCOMPARE(page.findChild<QLabel *>("ponitSpeedLabel")->text(), QStringLiteral("Windows指针速度设置"));
        QCOMPARE(page.findChild<QLabel *>("TrolleySpeedLabel")->text(), QStringLiteral("Windows滚轮速度设置"));
        QCOMPARE(page.findChild<QLabel *>("USBReportLabel")->text(), QStringLiteral("USB报告率"));
        QCOMPARE(page.findChild<QLabel *>("SlowLabel")->text(), QStringLiteral("慢"));
        QCOMPARE(page.findChild<QLabel *>("FastLabel")->text(), QStringLiteral("快"));
        QCOMPARE(radio(page, "ScrollByNumberRadioButton")->text(), QStringLiteral("一次按设置的行数滚动"));
        QCOMPARE(radio(page, "ScrollOneScreenRadioButton")->text(), QStringLiteral("一次滚动一个屏幕"));
        QCOMPARE(page.findChild<MySlider *>()->geometry(), QRect(93, 67, 238, 9));
        QCOMPARE(page.findChild<USpinBox *>()->geometry(), QRect(219, 229, 69, 22));
        // The sensor height row has no function.
        QVERIFY(!radio(page, "radioButton_2")->isEnabled());
        QVERIFY(!radio(page, "radioButton_3")->isEnabled());
        // No report rate is shown until the mouse's is known.
        for (const char *name : {"Hz125RadioButton", "Hz250RadioButton", "Hz500RadioButton", "Hz1000RadioButton"})
            QVERIFY(!radio(page, name)->isChecked());
    }

    // The sensor height choices have no function: they must look it, checked or not.
    void disabledChoicesLookDisabled_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("unchecked") << false;
        QTest::newRow("checked") << true;
    }
    void disabledChoicesLookDisabled()
    {
        QFETCH(bool, checked);
        ComputerParameterPage page;
        page.show();
        QRadioButton *choice = radio(page, "radioButton_2");
        // The checked state is set directly, and the choice must still stay disabled.
        choice->setChecked(checked);
        QVERIFY(!choice->isEnabled());
        const QImage disabled = choice->grab().toImage();
        // The choice is enabled only to grab a reference image for comparison.
        choice->setEnabled(true);
        const QImage enabled = choice->grab().toImage();
        QVERIFY(disabled != enabled);
        // Both the text and the indicator change: the left 20 pixels hold the indicator.
        const QRect indicator(0, 0, 20, choice->height());
        // Indicator and caption are compared separately, so a look that greys out only one of them
        // fails.
        QVERIFY(disabled.copy(indicator) != enabled.copy(indicator));
        const QRect caption(20, 0, choice->width() - 20, choice->height());
        QVERIFY(disabled.copy(caption) != enabled.copy(caption));
    }

    void pointerSpeedClickReachesTheUsersSettings()
    {
        // Speed 14 is stored before the page is built, so the slider must start at the stored
        // value.
        QVERIFY(SystemParameters::setMouseSpeed(14));
        ComputerParameterPage page;
        MySlider *slider = page.findChild<MySlider *>();
        QCOMPARE(slider->value(), 14);
        const int mark = m_analytics->mark();

        // 1 + 120 / 238 * 19 = 10.58 rounds to 11.
        pressSlider(slider, 120);
        // Pressing and releasing at the same x makes one change, at 11.
        releaseSlider(slider, 120);

        // QTRY_COMPARE retries until a timeout, so the stored value may arrive after the release
        // returns.
        QTRY_COMPARE(pointerSpeed(), 11);
        // The settings script must have been called with the mouse speed key and 0.1 for speed 11;
        // on failure the whole log is printed.
        QTRY_VERIFY2(desktopLog().contains("org.gnome.desktop.peripherals.mouse speed 0.1"), qPrintable(desktopLog()));
        const QList<QUrlQuery> events = m_analytics->eventsSince(mark);
        // One press-and-release gives exactly one event, labelled with the new speed.
        QCOMPARE(events.size(), 1);
        QCOMPARE(AnalyticsProbe::item(events.at(0), "ea"), QStringLiteral("改指针速度"));
        QCOMPARE(AnalyticsProbe::item(events.at(0), "el"), QStringLiteral("改指针速度_11"));
    }

    void wheelLinesShownAtStart_data()
    {
        QTest::addColumn<uint>("stored");
        QTest::addColumn<bool>("oneScreen");
        QTest::addColumn<QString>("shown");
        QTest::newRow("3 lines") << 3u << false << "3";
        QTest::newRow("40 lines") << 40u << false << "40";
        // kWheelPageScroll makes the one-screen button checked and the field show 1.
        QTest::newRow("one screen") << SystemParameters::kWheelPageScroll << true << "1";
    }

    void wheelLinesShownAtStart()
    {
        QFETCH(uint, stored);
        QFETCH(bool, oneScreen);
        QFETCH(QString, shown);
        QVERIFY(SystemParameters::setWheelScrollLines(stored));
        ComputerParameterPage page;
        QCOMPARE(radio(page, "ScrollOneScreenRadioButton")->isChecked(), oneScreen);
        QCOMPARE(radio(page, "ScrollByNumberRadioButton")->isChecked(), !oneScreen);
        USpinBox *field = page.findChild<USpinBox *>();
        QCOMPARE(lineEdit(field)->text(), shown);
        // Lines per notch cannot be edited while a notch scrolls a whole screen.
        QCOMPARE(field->isEnabled(), !oneScreen);
    }

    void wheelLinesCommittedReachTheUsersSettings()
    {
        QVERIFY(SystemParameters::setWheelScrollLines(3));
        ComputerParameterPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int mark = m_analytics->mark();

        // A committed 12 and then one step up give 12 and then 13 in storage.
        commitText(page.findChild<USpinBox *>(), "12");
        QTRY_COMPARE(wheelLines(), 12);
        clickStep(page.findChild<USpinBox *>(), true);
        QTRY_COMPARE(wheelLines(), 13);

        const QList<QUrlQuery> events = m_analytics->eventsSince(mark);
        // Each stored change sends one event labelled with the new line count.
        QCOMPARE(events.size(), 2);
        QCOMPARE(AnalyticsProbe::item(events.at(0), "el"), QStringLiteral("改滚轮速度_12"));
        QCOMPARE(AnalyticsProbe::item(events.at(1), "el"), QStringLiteral("改滚轮速度_13"));
    }

    void oneScreenAndBackToLines()
    {
        // Starts in one-screen mode, so the field's value was never set from storage.
        QVERIFY(SystemParameters::setWheelScrollLines(SystemParameters::kWheelPageScroll));
        ComputerParameterPage page;
        USpinBox *field = page.findChild<USpinBox *>();
        const int mark = m_analytics->mark();

        // The field was never set: going back to lines applies the 1 it shows.
        clickRadio(radio(page, "ScrollByNumberRadioButton"));
        QVERIFY(field->isEnabled());
        // Choosing lines applies the 1 the field shows at once, without any edit.
        QTRY_COMPARE(wheelLines(), 1);

        clickRadio(radio(page, "ScrollOneScreenRadioButton"));
        QVERIFY(!field->isEnabled());
        // Choosing one screen disables the field and stores the value that wheelLines reads as -1.
        QTRY_COMPARE(wheelLines(), -1);

        QStringList seen;
        for (const QUrlQuery &event : m_analytics->eventsSince(mark))
            seen << AnalyticsProbe::item(event, "ea") + "/" + AnalyticsProbe::item(event, "el");
        // Each time, the wheel-speed event for the new value comes before the radio-button event.
        QCOMPARE(seen, (QStringList{"改滚轮速度/改滚轮速度_1", "主要设置/一次按设置的行数滚动按钮",
                                    "改滚轮速度/改滚轮速度_整屏滚动", "主要设置/一次滚动一个屏幕按钮"}));
    }

    void reportRateClicksAreSent()
    {
        ComputerParameterPage page;
        QSignalSpy sent(&page, &ComputerParameterPage::sig_SendReportRate);
        const int mark = m_analytics->mark();
        // Clicked in this order, the buttons are expected to send indices 0 to 3.
        const char *names[] = {"Hz125RadioButton", "Hz250RadioButton", "Hz500RadioButton", "Hz1000RadioButton"};
        for (const char *name : names)
            clickRadio(radio(page, name));
        // The ticked rate clicked again is sent again.
        clickRadio(radio(page, "Hz1000RadioButton"));

        QList<int> rates;
        for (const auto &args : sent)
            rates << args.at(0).toInt();
        // Every click sends the button's index, including a second 3 for the already checked 1000
        // Hz button.
        QCOMPARE(rates, (QList<int>{0, 1, 2, 3, 3}));
        const QList<QUrlQuery> events = m_analytics->eventsSince(mark);
        QCOMPARE(events.size(), 5);
        // Event labels name the rate clicked, and their action is the same for every rate button.
        QCOMPARE(AnalyticsProbe::item(events.at(0), "el"), QStringLiteral("改USB报告率Hz125按钮"));
        QCOMPARE(AnalyticsProbe::item(events.at(3), "el"), QStringLiteral("改USB报告率Hz1000按钮"));
        QCOMPARE(AnalyticsProbe::item(events.at(3), "ea"), QStringLiteral("主要设置"));
    }

    void reportRateFromTheDeviceIsShownSilently()
    {
        ComputerParameterPage page;
        QSignalSpy sent(&page, &ComputerParameterPage::sig_SendReportRate);
        // setReportRateOnPage checks the matching button without emitting sig_SendReportRate.
        page.setReportRateOnPage(2);
        QVERIFY(radio(page, "Hz500RadioButton")->isChecked());
        // 4 and -1 are outside 0 to 3, and the 500 Hz button stays checked after both.
        page.setReportRateOnPage(4);
        page.setReportRateOnPage(-1);
        QVERIFY(radio(page, "Hz500RadioButton")->isChecked());
        page.setReportRateOnPage(0);
        // The buttons are exclusive: checking 125 Hz unchecks 500 Hz.
        QVERIFY(radio(page, "Hz125RadioButton")->isChecked());
        QVERIFY(!radio(page, "Hz500RadioButton")->isChecked());
        // No call from the device side emits the send signal.
        QCOMPARE(sent.count(), 0);
    }
};

QTEST_MAIN(TestComputerParameterPage)
#include "tst_ComputerParameterPage.moc"
