/*
 * Drives the lighting page through real mouse clicks and checks both what it shows and what it
 * sends toward the device controller. LightingPage wraps one LightMain, resizes and shows it, and
 * records each outgoing signal as a text line such as "speed wheel 0", so a test compares one
 * ordered QStringList. A test first calls open() with a mouse type and a light record, because the
 * page builds its mode list and zone controls from them; only then does it act and inspect widgets
 * by object name. EchoingController runs in a second thread to exercise the queued round trip, and
 * AnalyticsProbe collects usage events for every row.
 */
#include "common/AnalyticsProbe.h"
#include "SpinBoxInput.h"
#include "device/common/CurrentMouseType.h"
#include "pages/controls/ComboBoxItemWidget.h"
#include "pages/controls/ListComboBoxes.h"
#include "pages/controls/StepSliders.h"
#include "pages/lighting/ColorPicker.h"
#include "pages/lighting/LightMain.h"
#include "pages/lighting/LightOperator.h"
#include "pages/lighting/MouseLightWidget.h"
#include "pages/lighting/RgbWidget.h"
#include "pages/lighting/SpareColorWidget.h"
#include "style/StyleSheetHelpers.h"
#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Builds one zone's stored values. Each int is narrowed to std::uint8_t, so a value above 255
// wraps (256 becomes 0) rather than failing.
LightColorZone zone(int mode, int speed, int brightness, COLORREF color)
{
    LightColorZone z;
    z.mode = std::uint8_t(mode);
    z.speed = std::uint8_t(speed);
    z.brightness = std::uint8_t(brightness);
    z.color = color;
    return z;
}

LightColorParam record(const LightColorZone &wheel, const LightColorZone &logo)
{
    LightColorParam parameter;
    parameter.wheel = wheel;
    parameter.logo = logo;
    return parameter;
}

// Logo steady at brightness 7 in orange; wheel breathing at device speed 1 in blue.
LightColorParam sampleRecord()
{
    // These are raw device values. The wheel's speed 1 would appear on the speed slider as 4,
    // because the slider shows 5 minus the device speed (see sliderReleaseSendsForTheZone_data).
    return record(zone(BreathMode, 1, 3, makeColorRef(0, 0, 255)),
                  zone(ContinueLight, 2, 7, makeColorRef(255, 144, 0)));
}

// true means the wheel zone, matching the first bool that the page's signals and slots carry.
QString zoneName(bool isWheel)
{
    return isWheel ? QStringLiteral("wheel") : QStringLiteral("logo");
}

QString colorText(COLORREF color)
{
    // Formats the channels without spaces, e.g. makeColorRef(255, 144, 0) gives "255,144,0", which
    // is the form every expected log line uses.
    return QStringLiteral("%1,%2,%3").arg(colorRefRed(color)).arg(colorRefGreen(color)).arg(colorRefBlue(color));
}

// The lighting page as the main window holds it, with every signal it sends toward the
// device controller written to one log in order, e.g. "mode wheel 2" or "color logo 255,0,0".
class LightingPage
{
public:
    // The fixed size matters because tests compare exact child geometry and positions, and
    // releaseSliderAt and the ring press compute their click points from the laid-out widgets.
    LightingPage()
    {
        page.resize(1150, 552);
        // Both lookups go by object name and return null if the page has no such child. Every
        // helper below dereferences panel or picture without checking.
        panel = page.findChild<LightOperator *>(QStringLiteral("widget_operater"));
        picture = page.findChild<MouseLightWidget *>(QStringLiteral("widget_mouse"));
        // These connections are direct, so each line is appended during the emit. The log
        // therefore keeps the exact order in which the page emits, including mirrored logo and
        // wheel pairs.
        QObject::connect(&page, &LightMain::sig_MouseColor, [this](bool wheel, COLORREF color) {
            sent << QStringLiteral("color %1 %2").arg(zoneName(wheel), colorText(color));
        });
        QObject::connect(&page, &LightMain::sig_MouseLightMode, [this](bool wheel, int value) {
            sent << QStringLiteral("mode %1 %2").arg(zoneName(wheel)).arg(value);
        });
        QObject::connect(&page, &LightMain::sig_MouseContinueLightDegree, [this](bool wheel, int value) {
            sent << QStringLiteral("brightness %1 %2").arg(zoneName(wheel)).arg(value);
        });
        QObject::connect(&page, &LightMain::sig_MouseBreathSpeed, [this](bool wheel, int value) {
            sent << QStringLiteral("speed %1 %2").arg(zoneName(wheel)).arg(value);
        });
    }

    bool show()
    {
        page.show();
        // Returns false if the window never gets exposed. Tests verify this before sending any
        // synthesized clicks.
        return QTest::qWaitForWindowExposed(&page);
    }

    // What the device controller and the main window do when a mouse has been opened.
    void open(int type, const LightColorParam &parameter)
    {
        // Sets the global mouse type and the config store's type before the page's own
        // setMouseType, then hands over the record. The mode list appears only once the record is
        // applied, which is what queuedControllerRoundTrip waits for.
        currentMouseType = type;
        MouseConfigControl::instance()->setMouseType(MouseType(type));
        page.setMouseType(type);
        page.slot_SetLightParameter(parameter);
    }

    template <typename T>
    T *panelChild(const char *name) const
    {
        // findChild searches recursively and returns null when no child of that type has that
        // name.
        return panel->findChild<T *>(QString::fromLatin1(name));
    }
    template <typename T>
    T *pictureChild(const char *name) const
    {
        return picture->findChild<T *>(QString::fromLatin1(name));
    }

    // Returns the first LightModeComboBox under the panel, or null until a light record has been
    // applied (nothingIsSentBeforeTheFirstRecord checks this).
    LightModeComboBox *modeList() const { return panel->findChild<LightModeComboBox *>(); }
    OneKindSingleStepOfMySlider_Double *slider() const
    {
        return panel->findChild<OneKindSingleStepOfMySlider_Double *>();
    }
    ColorPicker *ring() const { return panelChild<ColorPicker>("widget_colorPicker"); }
    RgbWidget *rgb() const { return panelChild<RgbWidget>("widget_rgb"); }
    QCheckBox *bothZones() const { return panelChild<QCheckBox>("checkbox_synchronous"); }

    QColor swatch(const char *name) const
    {
        // The swatch labels show their colour through the palette's Window role, so this reads
        // that role and not a style sheet.
        return panelChild<QLabel>(name)->palette().color(QPalette::Window);
    }
    QString pictureSheet() const { return pictureChild<QWidget>("widget_mouse")->styleSheet(); }
    QStringList sliderLabels() const
    {
        return {panelChild<QLabel>("label_LightHead")->text(), panelChild<QLabel>("label_Left")->text(),
                panelChild<QLabel>("label_Right")->text()};
    }

    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // On the box's indicator, where a check box takes clicks.
    void clickBothZones() { QTest::mouseClick(bothZones(), Qt::LeftButton, Qt::NoModifier, QPoint(8, bothZones()->height() / 2)); }

    // A press and release on the slider where it shows `value`, as a user sets it.
    void releaseSliderAt(int value)
    {
        OneKindSingleStepOfMySlider_Double *s = slider();
        const int span = s->maximum() - s->minimum();
        // Maps value linearly across the width and clamps to the last pixel. For example, with a
        // range of 1..10 on a 90-pixel slider, value 4 gives x = 3*90/9 = 30, and value 10 gives
        // 90, clamped to 89 so the press stays inside the widget. This needs maximum above
        // minimum.
        const int x = qMin(s->width() - 1, (value - s->minimum()) * s->width() / span);
        const QPoint at(x, s->height() / 2);
        // Press and release are sent at the same point, so the slider sees a click with no drag in
        // between.
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Opens the light-mode list and clicks the row with this text, through the popup.
    bool pickMode(const QString &text)
    {
        LightModeComboBox *list = modeList();
        // Clicking the editable line edit opens the popup list. The wait below fails the pick if
        // the popup never becomes visible.
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        if (!QTest::qWaitFor([list] { return list->view()->isVisible(); }))
            return false;
        // The view is treated as a QListWidget whose rows carry ComboBoxItemWidget item widgets.
        // Rows are matched by that widget's text, not by the item's own text.
        auto *rows = qobject_cast<QListWidget *>(list->view());
        for (int i = 0; i < rows->count(); ++i) {
            auto *row = qobject_cast<ComboBoxItemWidget *>(rows->itemWidget(rows->item(i)));
            if (row->text() != text)
                continue;
            QWidget *popup = row->window();
            // The click goes to the popup's QWindow at the row's centre, mapped into popup
            // coordinates. It therefore arrives through the popup window as a user's click would,
            // not straight at the row widget.
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              row->mapTo(popup, row->rect().center()));
            return true;
        }
        // No row matched, so nothing was clicked; callers QVERIFY this result.
        return false;
    }

    QStringList modeRows() const
    {
        QStringList texts;
        // Reads the rows in list order without opening the popup, so it lists exactly what the
        // page built for the current model.
        auto *rows = qobject_cast<QListWidget *>(modeList()->view());
        for (int i = 0; i < rows->count(); ++i)
            texts << qobject_cast<ComboBoxItemWidget *>(rows->itemWidget(rows->item(i)))->text();
        return texts;
    }

    // Constructed before the constructor body runs. panel and picture point at its children, which
    // it owns, so they stay valid exactly as long as this object does.
    LightMain page;
    LightOperator *panel = nullptr;
    MouseLightWidget *picture = nullptr;
    // Tests clear this after their setup steps, so a comparison covers only the action under test.
    QStringList sent;
};

QString pictureOf(const QString &word, const QString &zoneWord)
{
    // Builds the exact style sheet the picture widget is expected to carry for a model word and a
    // zone word; e.g. ("stork", "wheel") names the stork_wheel.png resource.
    return QStringLiteral("QWidget#widget_mouse{border-image: url(:/pictures/pictures/%1_%2.png);}").arg(word, zoneWord);
}

// Stands in for the device controller in its own thread: answers each write with the echo,
// and pushes a light record when asked, as the main window's queued connections carry them.
class EchoingController : public QObject
{
    Q_OBJECT
public:
    QStringList received; // written in the controller's thread before `handled`

signals:
    // Every slot emits this after the echo. A receiver in the test thread that sees handled
    // therefore already has the echo queued ahead of it.
    void handled();
    void sig_SetLightParameterOnPage(LightColorParam parameter);
    void sig_RefreashMouseColorOnPage(bool isWheelLightChange, COLORREF color);
    void sig_RefreashMouseLightModeOnPage(bool isWheelLightChange, int value);
    void sig_RefreashMouseContinueLightDegreeOnPage(bool isWheelLightChange, int value);
    void sig_RefreashMouseBreathRateOnPage(bool isWheelLightChange, int value);

public slots:
    // Each slot logs in the same text form as LightingPage, so results compare against the same
    // strings, then echoes the value back unchanged.
    void slot_SetMouseColor(bool isWheel, COLORREF color)
    {
        received << QStringLiteral("color %1 %2").arg(zoneName(isWheel), colorText(color));
        emit sig_RefreashMouseColorOnPage(isWheel, color);
        emit handled();
    }
    void slot_setMouseLightMode(bool isWheel, int value)
    {
        received << QStringLiteral("mode %1 %2").arg(zoneName(isWheel)).arg(value);
        emit sig_RefreashMouseLightModeOnPage(isWheel, value);
        emit handled();
    }
    void slot_MouseContinueLightDegree(bool isWheel, int value)
    {
        received << QStringLiteral("brightness %1 %2").arg(zoneName(isWheel)).arg(value);
        emit sig_RefreashMouseContinueLightDegreeOnPage(isWheel, value);
        emit handled();
    }
    void slot_MouseBreathSpeed(bool isWheel, int value)
    {
        received << QStringLiteral("speed %1 %2").arg(zoneName(isWheel)).arg(value);
        emit sig_RefreashMouseBreathRateOnPage(isWheel, value);
        emit handled();
    }
    // Called by name through QMetaObject::invokeMethod, so it must stay a slot. The queued call
    // runs it in the controller's thread, which then queues the record on to the page.
    void pushRecord(const LightColorParam &parameter) { emit sig_SetLightParameterOnPage(parameter); }
};

} // namespace

class TestLightMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordBuildsThePanelForTheModel_data();
    void recordBuildsThePanelForTheModel();
    void zoneShowsItsStoredMode_data();
    void zoneShowsItsStoredMode();
    void sliderReleaseSendsForTheZone_data();
    void sliderReleaseSendsForTheZone();
    void pickingAModeSendsItsLightMode_data();
    void pickingAModeSendsItsLightMode();
    void colourIsSentOnlyOnConfirm_data();
    void colourIsSentOnlyOnConfirm();
    void bothZonesBoxCopiesTheStoredZone();
    void tickedBoxMirrorsEveryChange();
    void oneZoneMouseNeverMirrors();
    void zoneButtonsSwitchPanelAndPicture();
    void echoesChangeOnlyTheStoredCopy();
    void nothingIsSentBeforeTheFirstRecord();
    void usageEvents_data();
    void usageEvents();
    void queuedControllerRoundTrip();

private:
    // Created once for the whole test case, so its event lists grow across rows; usageEvents
    // compares counts before and after each action.
    QScopedPointer<AnalyticsProbe> m_analytics;
};

void TestLightMain::initTestCase()
{
    // Runs before any row. The queued connections and Q_ARG in queuedControllerRoundTrip carry
    // LightColorParam and COLORREF across threads, and Qt can queue such arguments only as
    // registered meta types.
    registerProfileMetaTypes();
    m_analytics.reset(new AnalyticsProbe);
    // A failing initTestCase stops every test function, so a probe that cannot start ends the run
    // here instead of failing each usageEvents row.
    QVERIFY(m_analytics->isValid());
}

void TestLightMain::recordBuildsThePanelForTheModel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("twoZones");
    QTest::addColumn<QStringList>("modes");

    // The two lists differ only by the colour-intrigue row, which sits before the last row for
    // models that have that mode.
    const QStringList plain = {"灯光常亮", "呼吸模式", "Apm呼吸模式", "光谱循环", "关闭灯光"};
    const QStringList withIntrigue = {"灯光常亮", "呼吸模式", "Apm呼吸模式", "光谱循环", "幻彩模式", "关闭灯光"};
    QTest::newRow("falcon: logo only") << int(MouseType_Falcon) << false << plain;
    QTest::newRow("lark: logo only, colour intrigue") << int(MouseType_Lark) << false << withIntrigue;
    QTest::newRow("osprey: two zones") << int(MouseType_Osprey) << true << plain;
    QTest::newRow("heron: two zones, colour intrigue") << int(MouseType_Heron) << true << withIntrigue;
    QTest::newRow("stork: two zones") << int(MouseType_Stork) << true << plain;
    QTest::newRow("kestrel: logo only") << int(MouseType_Kestrel) << false << plain;
}

void TestLightMain::recordBuildsThePanelForTheModel()
{
    QFETCH(int, type);
    QFETCH(bool, twoZones);
    QFETCH(QStringList, modes);
    LightingPage lighting;
    QVERIFY(lighting.show());

    // Opening selects the logo zone on every model in this table, so the checks below read the
    // logo half of the record.
    lighting.open(type, sampleRecord());

    QCOMPARE(lighting.modeRows(), modes);
    // This exact rectangle holds only at the 1150 by 552 size set in LightingPage.
    QCOMPARE(lighting.modeList()->geometry(), QRect(110, 128, 250, 28));
    QCOMPARE(lighting.panelChild<QPushButton>("pushButton_wheel")->isVisible(), twoZones);
    QCOMPARE(lighting.bothZones()->isVisible(), twoZones);
    QCOMPARE(lighting.pictureChild<QPushButton>("pushButton_wheel")->isVisible(), twoZones);
    // The logo zone is selected and shown.
    QCOMPARE(lighting.panelChild<QPushButton>("pushButton_logo")->styleSheet(), getSettingButtonSelectedStyleSheet());
    QCOMPARE(lighting.panelChild<QPushButton>("pushButton_wheel")->styleSheet(), getSettingButtonStyleSheet());
    QCOMPARE(lighting.bothZones()->text(), QStringLiteral("同步至滚轮灯光"));
    QCOMPARE(lighting.pictureSheet(), pictureOf(getMouseModelName(type), "logo"));
    QCOMPARE(lighting.modeList()->lineEdit()->text(), QStringLiteral("灯光常亮"));
    QCOMPARE(lighting.slider()->value(), 7);
    QCOMPARE(lighting.swatch("label_curUsingColor"), QColor(255, 144, 0));
    QCOMPARE(lighting.ring()->color(), QColor(255, 144, 0));
    // Building the panel from a record must not write anything back to the mouse.
    QVERIFY(lighting.sent.isEmpty());

    // The picture exists for the model and the shown zone.
    QVERIFY(QFile::exists(QStringLiteral(":/pictures/pictures/%1_logo.png").arg(getMouseModelName(type))));
    if (twoZones)
        QVERIFY(QFile::exists(QStringLiteral(":/pictures/pictures/%1_wheel.png").arg(getMouseModelName(type))));
}

void TestLightMain::zoneShowsItsStoredMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("sliderValue"); // -1: slider hidden

    const QStringList brightness = {"亮度", "暗", "亮"};
    const QStringList speedLabels = {"速度", "慢", "快"};
    const QStringList none = {"", "", ""};
    QTest::newRow("steady") << 1 << 0 << "灯光常亮" << brightness << 6;
    // The speed slider shows 5 minus the device speed, so device speed 4 reads 1 and device speed
    // 0 reads 5.
    QTest::newRow("breathing at device speed 4 is slow") << 2 << 4 << "呼吸模式" << speedLabels << 1;
    QTest::newRow("breathing at device speed 0 is fast") << 2 << 0 << "呼吸模式" << speedLabels << 5;
    // A new Varen mouse reports 5 (its effect template), beyond the page's 0..4.
    QTest::newRow("breathing at a new mouse's speed 5 is slow") << 2 << 5 << "呼吸模式" << speedLabels << 1;
    QTest::newRow("apm breathing") << 3 << 0 << "Apm呼吸模式" << none << -1;
    QTest::newRow("spectrum") << 4 << 0 << "光谱循环" << none << -1;
    QTest::newRow("colour intrigue") << 5 << 0 << "幻彩模式" << none << -1;
    QTest::newRow("off") << 0 << 0 << "关闭灯光" << none << -1;
    // A mode number outside the known set is shown as steady, with the brightness labels and the
    // stored brightness 6.
    QTest::newRow("unknown mode is steady") << 9 << 0 << "灯光常亮" << brightness << 6;
}

void TestLightMain::zoneShowsItsStoredMode()
{
    QFETCH(int, mode);
    QFETCH(int, speed);
    QFETCH(QString, listText);
    QFETCH(QStringList, labels);
    QFETCH(int, sliderValue);
    LightingPage lighting;
    QVERIFY(lighting.show());

    // Heron: two zones and the colour-intrigue mode. The stored mode is on the wheel.
    lighting.open(MouseType_Heron, record(zone(mode, speed, 6, makeColorRef(1, 2, 3)), zone(0, 0, 1, 0)));
    // The logo half is off and black, so everything shown after this click can only come from the
    // wheel half.
    lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));

    QCOMPARE(lighting.modeList()->lineEdit()->text(), listText);
    QCOMPARE(lighting.sliderLabels(), labels);
    QCOMPARE(lighting.slider()->isVisible(), sliderValue != -1);
    if (sliderValue != -1)
        QCOMPARE(lighting.slider()->value(), sliderValue);
    QCOMPARE(lighting.swatch("label_curUsingColor"), QColor(1, 2, 3));
    QCOMPARE(lighting.swatch("label_curColor"), QColor(1, 2, 3));
    // Compared through rgb() so only the channel values count, not the colour spec or alpha the
    // ring returns; the swatches above are compared as whole QColors.
    QCOMPARE(lighting.ring()->color().rgb(), QColor(1, 2, 3).rgb());
    QVERIFY(lighting.sent.isEmpty());
}

void TestLightMain::sliderReleaseSendsForTheZone_data()
{
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    // Logo steady, wheel breathing (sampleRecord).
    QTest::newRow("logo brightness 1") << false << 1 << "brightness logo 1";
    QTest::newRow("logo brightness 10") << false << 10 << "brightness logo 10";
    QTest::newRow("logo brightness 4") << false << 4 << "brightness logo 4";
    // Slider position p sends device speed 5 - p: 1 gives 4, 3 gives 2 and 5 gives 0.
    QTest::newRow("wheel slow end sends speed 4") << true << 1 << "speed wheel 4";
    QTest::newRow("wheel fast end sends speed 0") << true << 5 << "speed wheel 0";
    QTest::newRow("wheel middle") << true << 3 << "speed wheel 2";
}

void TestLightMain::sliderReleaseSendsForTheZone()
{
    QFETCH(bool, wheel);
    QFETCH(int, position);
    QFETCH(QString, expected);
    LightingPage lighting;
    QVERIFY(lighting.show());
    lighting.open(MouseType_Osprey, sampleRecord());
    if (wheel)
        lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
    // Discards anything emitted while switching zones, so the comparison holds only the release.
    lighting.sent.clear();

    lighting.releaseSliderAt(position);

    // The slider must land on the requested position, which shows that releaseSliderAt's x mapping
    // hit the right step.
    QCOMPARE(lighting.slider()->value(), position);
    QCOMPARE(lighting.sent, QStringList{expected});
}

void TestLightMain::pickingAModeSendsItsLightMode_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("labels");

    // Each row sends its mode number for the logo, since Lark has only that zone: off 0, steady 1,
    // breathing 2, apm breathing 3, spectrum 4, colour intrigue 5.
    QTest::newRow("off") << "关闭灯光" << "mode logo 0" << QStringList{"", "", ""};
    QTest::newRow("steady") << "灯光常亮" << "mode logo 1" << QStringList{"亮度", "暗", "亮"};
    QTest::newRow("breathing") << "呼吸模式" << "mode logo 2" << QStringList{"速度", "慢", "快"};
    QTest::newRow("apm breathing") << "Apm呼吸模式" << "mode logo 3" << QStringList{"", "", ""};
    QTest::newRow("spectrum") << "光谱循环" << "mode logo 4" << QStringList{"", "", ""};
    QTest::newRow("colour intrigue") << "幻彩模式" << "mode logo 5" << QStringList{"", "", ""};
}

void TestLightMain::pickingAModeSendsItsLightMode()
{
    QFETCH(QString, row);
    QFETCH(QString, expected);
    QFETCH(QStringList, labels);
    LightingPage lighting;
    QVERIFY(lighting.show());
    // Lark: one zone, with the colour-intrigue mode.
    lighting.open(MouseType_Lark, record(zone(0, 0, 1, 0), zone(AmpBreath, 3, 8, 0)));

    QVERIFY(lighting.pickMode(row));

    // One pick sends exactly one mode write. The logo's stored brightness 8 and device speed 3
    // then give slider 8 in steady and 5 - 3 = 2 in breathing.
    QCOMPARE(lighting.sent, QStringList{expected});
    QCOMPARE(lighting.sliderLabels(), labels);
    // The slider follows the picked mode at once, from the zone's stored values.
    if (row == QLatin1String("灯光常亮"))
        QCOMPARE(lighting.slider()->value(), 8);
    if (row == QLatin1String("呼吸模式"))
        QCOMPARE(lighting.slider()->value(), 2);
}

void TestLightMain::colourIsSentOnlyOnConfirm_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QColor>("adjusted");

    // The logo's stored colour is (255, 144, 0), so the ring's hue is 33.
    QTest::newRow("ring: shade at the bottom") << "ring" << QColor(255, 255, 255);
    QTest::newRow("rgb: green typed") << "rgb" << QColor(255, 17, 0);
    QTest::newRow("preset 4") << "preset" << QColor("#0299be");
}

void TestLightMain::colourIsSentOnlyOnConfirm()
{
    QFETCH(QString, how);
    QFETCH(QColor, adjusted);
    LightingPage lighting;
    QVERIFY(lighting.show());
    lighting.open(MouseType_Crane, sampleRecord());

    // Switching zones there and back sends nothing.
    lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
    lighting.click(lighting.pictureChild<QPushButton>("pushButton_logo"));

    // Three ways of entering a colour; none of them may write anything before the confirm button
    // is clicked.
    if (how == QLatin1String("ring")) {
        // A press and release at one fixed point on the ring. With the logo's hue, that point
        // gives white, as the data row expects.
        QTest::mousePress(lighting.ring(), Qt::LeftButton, Qt::NoModifier, QPoint(63, 94));
        QTest::mouseRelease(lighting.ring(), Qt::LeftButton, Qt::NoModifier, QPoint(63, 94));
    } else if (how == QLatin1String("rgb")) {
        // The second spin box is green. Typing 17 and leaving the line edit commits it, which
        // turns (255, 144, 0) into (255, 17, 0).
        USpinBox *green = lighting.rgb()->findChildren<USpinBox *>().at(1);
        QTest::mouseClick(SpinBoxInput::lineEdit(green), Qt::LeftButton);
        SpinBoxInput::typeText(green, QStringLiteral("17"));
        SpinBoxInput::leaveLineEdit(green);
    } else {
        auto *presets = lighting.panelChild<SpareColorWidget>("widget_spareColor");
        // The fifth preset button; the data row expects its colour to be #0299be.
        lighting.click(presets->findChildren<QPushButton *>().at(4));
    }
    // Adjusting only changes the working colour; nothing reaches the mouse yet.
    QVERIFY(lighting.sent.isEmpty());

    // Every entry keeps the ring, the RGB boxes and the adjusted swatch in step.
    QCOMPARE(lighting.ring()->color().rgb(), adjusted.rgb());
    QCOMPARE(lighting.swatch("label_curColor").rgb(), adjusted.rgb());
    const QList<USpinBox *> boxes = lighting.rgb()->findChildren<USpinBox *>();
    QCOMPARE(boxes.at(0)->spinBoxValue(), adjusted.red());
    QCOMPARE(boxes.at(1)->spinBoxValue(), adjusted.green());
    QCOMPARE(boxes.at(2)->spinBoxValue(), adjusted.blue());
    // The colour in use is still the stored one.
    QCOMPARE(lighting.swatch("label_curUsingColor"), QColor(255, 144, 0));

    // Confirm sends the adjusted colour for the selected zone and makes it the colour in use.
    lighting.click(lighting.panelChild<QPushButton>("pushButton_comfirm"));
    QCOMPARE(lighting.sent, QStringList{QStringLiteral("color logo %1,%2,%3")
                                            .arg(adjusted.red())
                                            .arg(adjusted.green())
                                            .arg(adjusted.blue())});
    QCOMPARE(lighting.swatch("label_curUsingColor").rgb(), adjusted.rgb());
}

void TestLightMain::bothZonesBoxCopiesTheStoredZone()
{
    LightingPage lighting;
    QVERIFY(lighting.show());
    lighting.open(MouseType_Osprey, sampleRecord());
    // An adjusted colour that differs from the stored one is not what gets copied.
    lighting.click(lighting.panelChild<SpareColorWidget>("widget_spareColor")->findChildren<QPushButton *>().at(0));

    // Ticking the box copies the logo's stored zone to the wheel as four writes in a fixed order:
    // colour, mode, brightness, speed. The speed 2 is the logo's raw device speed, not a slider
    // position.
    lighting.clickBothZones();
    QCOMPARE(lighting.sent, (QStringList{"color wheel 255,144,0", "mode wheel 1", "brightness wheel 7",
                                         "speed wheel 2"}));

    lighting.sent.clear();
    // Unticking must send nothing.
    lighting.clickBothZones();
    QVERIFY(!lighting.bothZones()->isChecked());
    QVERIFY(lighting.sent.isEmpty());

    // From the wheel the box copies the wheel to the logo.
    lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
    // The caption changes with the selected zone, as the direction of the copy does.
    QCOMPARE(lighting.bothZones()->text(), QStringLiteral("同步至LOGO灯光"));
    lighting.clickBothZones();
    // The wheel's raw stored values go to the logo: colour 0,0,255, breathing 2, brightness 3 and
    // device speed 1.
    QCOMPARE(lighting.sent, (QStringList{"color logo 0,0,255", "mode logo 2", "brightness logo 3",
                                         "speed logo 1"}));
}

void TestLightMain::tickedBoxMirrorsEveryChange()
{
    LightingPage lighting;
    QVERIFY(lighting.show());
    lighting.open(MouseType_Osprey, sampleRecord());
    // The box is ticked first and the copy it sends is cleared, so the log below holds only
    // mirrored changes.
    lighting.clickBothZones();
    lighting.sent.clear();

    lighting.releaseSliderAt(9);
    QVERIFY(lighting.pickMode(QStringLiteral("呼吸模式")));
    lighting.releaseSliderAt(5);
    lighting.click(lighting.panelChild<SpareColorWidget>("widget_spareColor")->findChildren<QPushButton *>().at(1));
    lighting.click(lighting.panelChild<QPushButton>("pushButton_comfirm"));

    // While the box is ticked, each write goes to the logo and then to the wheel with the same
    // value. Slider 9 in steady is brightness 9, and after the switch to breathing, slider 5 is
    // device speed 0.
    QCOMPARE(lighting.sent, (QStringList{"brightness logo 9", "brightness wheel 9", "mode logo 2", "mode wheel 2",
                                         "speed logo 0", "speed wheel 0", "color logo 255,144,0",
                                         "color wheel 255,144,0"}));
}

void TestLightMain::oneZoneMouseNeverMirrors()
{
    LightingPage lighting;
    QVERIFY(lighting.show());
    lighting.open(MouseType_Egret, sampleRecord());
    lighting.clickBothZones();

    // The next mouse has the logo zone only; the box stays ticked but hidden.
    lighting.open(MouseType_Ibis, sampleRecord());
    // The ticked state survives the model change even though the box is now hidden.
    QVERIFY(lighting.bothZones()->isChecked());
    QVERIFY(!lighting.bothZones()->isVisible());
    lighting.sent.clear();

    // Each action here would be mirrored if the hidden box still counted, so a single logo line
    // per action shows that it is ignored.
    lighting.releaseSliderAt(2);
    QVERIFY(lighting.pickMode(QStringLiteral("关闭灯光")));
    lighting.click(lighting.panelChild<QPushButton>("pushButton_comfirm"));

    QCOMPARE(lighting.sent, (QStringList{"brightness logo 2", "mode logo 0", "color logo 255,144,0"}));
}

void TestLightMain::zoneButtonsSwitchPanelAndPicture()
{
    LightingPage lighting;
    QVERIFY(lighting.show());
    lighting.open(MouseType_Stork, sampleRecord());
    auto *panelWheel = lighting.panelChild<QPushButton>("pushButton_wheel");
    auto *pictureLogo = lighting.pictureChild<QPushButton>("pushButton_logo");
    auto *pictureWheel = lighting.pictureChild<QPushButton>("pushButton_wheel");
    // This exact position holds only at LightingPage's fixed size.
    QCOMPARE(pictureLogo->pos(), QPoint(73, 209));

    // The panel's wheel button: the panel shows the wheel, the picture follows.
    lighting.click(panelWheel);
    QCOMPARE(panelWheel->styleSheet(), getSettingButtonSelectedStyleSheet());
    QCOMPARE(lighting.modeList()->lineEdit()->text(), QStringLiteral("呼吸模式"));
    QCOMPARE(lighting.pictureSheet(), pictureOf("stork", "wheel"));
    QCOMPARE(pictureWheel->styleSheet(), getZoneButtonStyleSheet(true));
    QCOMPARE(pictureLogo->styleSheet(), getZoneButtonStyleSheet(false));

    // Clicking the picture's button of the zone shown does nothing.
    QSignalSpy pictureChoices(lighting.picture, &MouseLightWidget::sig_LightStateChange);
    lighting.click(pictureWheel);
    QCOMPARE(pictureChoices.count(), 0);
    QCOMPARE(lighting.pictureSheet(), pictureOf("stork", "wheel"));

    // The picture's logo button takes the panel back to the logo.
    lighting.click(pictureLogo);
    QCOMPARE(pictureChoices.count(), 1);
    // One emission, whose first argument is true for this switch to the logo.
    QCOMPARE(pictureChoices.at(0).at(0).toBool(), true);
    QCOMPARE(lighting.pictureSheet(), pictureOf("stork", "logo"));
    QCOMPARE(lighting.bothZones()->text(), QStringLiteral("同步至滚轮灯光"));
    QCOMPARE(lighting.modeList()->lineEdit()->text(), QStringLiteral("灯光常亮"));
    QCOMPARE(lighting.swatch("label_curUsingColor"), QColor(255, 144, 0));

    // And the picture's wheel button to the wheel.
    lighting.click(pictureWheel);
    QCOMPARE(lighting.bothZones()->text(), QStringLiteral("同步至LOGO灯光"));
    QCOMPARE(lighting.swatch("label_curUsingColor"), QColor(0, 0, 255));
    QVERIFY(lighting.sent.isEmpty());
}

void TestLightMain::echoesChangeOnlyTheStoredCopy()
{
    LightingPage lighting;
    QVERIFY(lighting.show());
    lighting.open(MouseType_Heron, sampleRecord());

    // These are the slots the controller's echoes reach after each write. They update the page's
    // stored copy of each zone but leave the shown logo untouched.
    lighting.page.slot_RefreashMouseLightModeOnPage(true, LightCircle);
    lighting.page.slot_RefreashMouseColorOnPage(true, makeColorRef(10, 20, 30));
    lighting.page.slot_RefreashMouseLightModeOnPage(false, BreathMode);
    lighting.page.slot_RefreashMouseBreathRateOnPage(false, 3);
    lighting.page.slot_RefreashMouseContinueLightDegreeOnPage(false, 2);
    lighting.page.slot_RefreashMouseColorOnPage(false, makeColorRef(40, 50, 60));

    // Nothing on screen changed.
    QCOMPARE(lighting.modeList()->lineEdit()->text(), QStringLiteral("灯光常亮"));
    QCOMPARE(lighting.slider()->value(), 7);
    QCOMPARE(lighting.swatch("label_curUsingColor"), QColor(255, 144, 0));

    // The next zone selection and the both-zones copy use them.
    lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
    QCOMPARE(lighting.modeList()->lineEdit()->text(), QStringLiteral("光谱循环"));
    QCOMPARE(lighting.swatch("label_curUsingColor"), QColor(10, 20, 30));
    lighting.click(lighting.pictureChild<QPushButton>("pushButton_logo"));
    QCOMPARE(lighting.modeList()->lineEdit()->text(), QStringLiteral("呼吸模式"));
    // The logo's echoed device speed 3 shows as 5 - 3 = 2 on the speed slider.
    QCOMPARE(lighting.slider()->value(), 2);
    // The copy sends the echoed logo values raw: colour 40,50,60, mode 2, brightness 2, speed 3.
    lighting.clickBothZones();
    QCOMPARE(lighting.sent, (QStringList{"color wheel 40,50,60", "mode wheel 2", "brightness wheel 2",
                                         "speed wheel 3"}));
}

// Before a light record the page has no mode to act on and no zone worth writing; a user
// reaching it then (or a release arriving late) must not write the mouse.
void TestLightMain::nothingIsSentBeforeTheFirstRecord()
{
    LightingPage lighting;
    QVERIFY(lighting.show());
    // With no record yet, the mode list does not exist and the picture starts on the osprey logo
    // image.
    QVERIFY(!lighting.modeList());
    QCOMPARE(lighting.pictureSheet(), pictureOf("osprey", "logo"));

    // Shown by hand so the release lands on a visible slider.
    lighting.slider()->show();
    lighting.releaseSliderAt(5);
    lighting.click(lighting.panelChild<QPushButton>("pushButton_comfirm"));
    // This click may tick the box even before a record exists.
    lighting.clickBothZones();
    lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
    lighting.click(lighting.panelChild<QPushButton>("pushButton_comfirm"));

    QVERIFY(lighting.sent.isEmpty());

    // Once the record is there, the same actions are sent.
    lighting.bothZones()->setChecked(false);
    lighting.open(MouseType_Osprey, sampleRecord());
    lighting.releaseSliderAt(5);
    // The steady logo at slider position 5 sends brightness 5.
    QCOMPARE(lighting.sent, QStringList{"brightness logo 5"});
}

void TestLightMain::usageEvents_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("event");

    QTest::newRow("confirm on the logo") << "confirm" << "确定取色按钮_Logo";
    QTest::newRow("wheel button") << "wheel" << "滚轮灯光按钮_滚轮";
    QTest::newRow("logo button") << "logo" << "logo灯光按钮_Logo";
    QTest::newRow("both zones") << "sync" << "同步灯光按钮_Logo";
    QTest::newRow("rgb entry") << "rgb" << "spinbox修改颜色_Logo";
    QTest::newRow("brightness slider") << "slider" << "灯光常亮模式亮度滑动条_Logo";
    QTest::newRow("speed slider on the wheel") << "wheelSlider" << "呼吸模式速度滑动条_滚轮";
}

void TestLightMain::usageEvents()
{
    QFETCH(QString, action);
    QFETCH(QString, event);
    LightingPage lighting;
    QVERIFY(lighting.show());
    lighting.open(MouseType_Osprey, sampleRecord());
    // Counted per event name before acting, because the shared probe keeps events from earlier
    // rows and tests.
    const int before = m_analytics->events(event).size();

    if (action == QLatin1String("confirm")) {
        lighting.click(lighting.panelChild<QPushButton>("pushButton_comfirm"));
    } else if (action == QLatin1String("wheel")) {
        lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
    } else if (action == QLatin1String("logo")) {
        lighting.click(lighting.panelChild<QPushButton>("pushButton_logo"));
    } else if (action == QLatin1String("sync")) {
        lighting.clickBothZones();
    } else if (action == QLatin1String("rgb")) {
        USpinBox *red = lighting.rgb()->findChildren<USpinBox *>().at(0);
        // A single step down on the red box is enough to register as a spin-box colour change.
        QTest::mouseClick(SpinBoxInput::stepButton(red, "spinDownButton"), Qt::LeftButton);
    } else if (action == QLatin1String("slider")) {
        lighting.releaseSliderAt(3);
    } else {
        lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
        lighting.releaseSliderAt(3);
    }

    const QList<QUrlQuery> events = m_analytics->events(event);
    // Each action adds exactly one new event, and that event carries the same ec, el and ev items
    // every time.
    QCOMPARE(events.size(), before + 1);
    QCOMPARE(AnalyticsProbe::item(events.last(), "ec"), QStringLiteral("UI事件"));
    QCOMPARE(AnalyticsProbe::item(events.last(), "el"), QStringLiteral("Normal"));
    QCOMPARE(AnalyticsProbe::item(events.last(), "ev"), QStringLiteral("Normal"));
}

// The main window's wiring: the page's signals queued to the controller in its thread, its
// record and echoes queued back. A change made on one zone shows when the user comes back.
void TestLightMain::queuedControllerRoundTrip()
{
    LightingPage lighting;
    QVERIFY(lighting.show());
    // Declared before the controller and the guard, so the guard is destroyed first: it quits and
    // waits for the thread before the controller and the thread object are destroyed.
    QThread deviceThread;
    EchoingController controller;
    // From here on, the controller's slots run in deviceThread whenever they are reached through
    // queued connections.
    controller.moveToThread(&deviceThread);
    deviceThread.start();
    auto stop = qScopeGuard([&deviceThread] {
        deviceThread.quit();
        deviceThread.wait();
    });

    LightMain *page = &lighting.page;
    // Every link is queued explicitly, so page signals reach the controller only when its thread's
    // event loop delivers them, and echoes come back the same way.
    connect(page, &LightMain::sig_MouseColor, &controller, &EchoingController::slot_SetMouseColor, Qt::QueuedConnection);
    connect(page, &LightMain::sig_MouseLightMode, &controller, &EchoingController::slot_setMouseLightMode,
            Qt::QueuedConnection);
    connect(page, &LightMain::sig_MouseContinueLightDegree, &controller,
            &EchoingController::slot_MouseContinueLightDegree, Qt::QueuedConnection);
    connect(page, &LightMain::sig_MouseBreathSpeed, &controller, &EchoingController::slot_MouseBreathSpeed,
            Qt::QueuedConnection);
    connect(&controller, &EchoingController::sig_SetLightParameterOnPage, page, &LightMain::slot_SetLightParameter,
            Qt::QueuedConnection);
    connect(&controller, &EchoingController::sig_RefreashMouseColorOnPage, page,
            &LightMain::slot_RefreashMouseColorOnPage, Qt::QueuedConnection);
    connect(&controller, &EchoingController::sig_RefreashMouseLightModeOnPage, page,
            &LightMain::slot_RefreashMouseLightModeOnPage, Qt::QueuedConnection);
    connect(&controller, &EchoingController::sig_RefreashMouseContinueLightDegreeOnPage, page,
            &LightMain::slot_RefreashMouseContinueLightDegreeOnPage, Qt::QueuedConnection);
    connect(&controller, &EchoingController::sig_RefreashMouseBreathRateOnPage, page,
            &LightMain::slot_RefreashMouseBreathRateOnPage, Qt::QueuedConnection);

    // Counted on this thread, after the echo posted before it has been delivered.
    int handled = 0;
    QObject counter;
    // Queued to counter, which lives in the test thread, so the increment runs here. Each slot
    // emits its echo before handled, and events posted to this thread are delivered in order, so
    // the echo has reached the page by the time handled is counted.
    connect(&controller, &EchoingController::handled, &counter, [&handled] { ++handled; }, Qt::QueuedConnection);

    currentMouseType = MouseType_Osprey;
    MouseConfigControl::instance()->setMouseType(MouseType_Osprey);
    page->setMouseType(MouseType_Osprey);
    // The record reaches the page only through two queued hops: into the controller's thread and
    // back.
    QMetaObject::invokeMethod(&controller, "pushRecord", Qt::QueuedConnection, Q_ARG(LightColorParam, sampleRecord()));
    // Waits for the record to arrive, since the mode list exists only after it has been applied.
    QTRY_VERIFY(lighting.modeList());

    // On the wheel: breathing becomes spectrum, and the colour is set from a preset.
    lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
    QVERIFY(lighting.pickMode(QStringLiteral("光谱循环")));
    lighting.click(lighting.panelChild<SpareColorWidget>("widget_spareColor")->findChildren<QPushButton *>().at(3));
    lighting.click(lighting.panelChild<QPushButton>("pushButton_comfirm"));
    // Two writes are expected: the mode pick and the confirmed colour. received is read only after
    // handled reaches 2, which orders the read after the controller's writes.
    QTRY_COMPARE(handled, 2);
    // Spectrum is mode 4, and the fourth preset is 67,255,66.
    QCOMPARE(controller.received, (QStringList{"mode wheel 4", "color wheel 67,255,66"}));

    // The echoes arrived: away to the logo and back, the wheel shows what was written.
    lighting.click(lighting.pictureChild<QPushButton>("pushButton_logo"));
    lighting.click(lighting.panelChild<QPushButton>("pushButton_wheel"));
    // Both echoes have updated the stored wheel copy, so returning to the wheel shows them; QTRY
    // leaves time for an echo that is still queued.
    QTRY_COMPARE(lighting.modeList()->lineEdit()->text(), QStringLiteral("光谱循环"));
    QCOMPARE(lighting.swatch("label_curUsingColor"), QColor(67, 255, 66));

    // A new record from the controller replaces the copy and selects the logo again.
    QMetaObject::invokeMethod(&controller, "pushRecord", Qt::QueuedConnection,
                              Q_ARG(LightColorParam, record(zone(0, 0, 1, 0), zone(BreathMode, 0, 1, 0))));
    // The new record selects the logo, whose breathing at device speed 0 shows as slider 5.
    QTRY_COMPARE(lighting.modeList()->lineEdit()->text(), QStringLiteral("呼吸模式"));
    QCOMPARE(lighting.bothZones()->text(), QStringLiteral("同步至滚轮灯光"));
    QCOMPARE(lighting.slider()->value(), 5);
}

QTEST_MAIN(TestLightMain)
#include "tst_LightMain.moc"
