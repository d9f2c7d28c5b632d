/*
 * Drives the main settings page, which holds the DPI-level, pointer-parameter and OLED-choice
 * sub-pages on a left stack and the OLED drawing page or mouse picture on a right stack. The tests
 * check the layout and that the three selector buttons switch both stacks together. They also
 * check that setMouseType reconfigures every hosted page and that user actions on hosted pages are
 * re-emitted as the page's own signals. Finally, they check that device values pushed in through
 * slots reach the controls without emitting anything. Each test builds an AppDirFixture before the
 * page, and initTestCase points the config directory at a temporary folder once for all tests.
 */
#include "WidgetDriving.h"
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "pages/PagesMetaTypes.h"
#include "pages/controls/ListComboBoxes.h"
#include "pages/controls/StepSliders.h"
#include "pages/dpi/CPIForm.h"
#include "pages/dpi/CPIPage.h"
#include "pages/main/MainSettingWidget.h"
#include "pages/mouse/MyPushButton.h"
#include "pages/mouse/ShowMouseWidget.h"
#include "pages/oled/DrawBorderWidget.h"
#include "pages/oled/DrawDialog.h"
#include "pages/oled/OLEDChooseWidget.h"
#include "pages/parameter/ComputerParameterPage.h"
#include "style/StyleSheetHelpers.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

// QSignalSpy stores arguments as QVariant, so these metatypes are needed for the value<ItemType>()
// and value<KeyEnumList>() reads below.
Q_DECLARE_METATYPE(ItemType)
Q_DECLARE_METATYPE(KeyEnumList)

namespace {

QStackedWidget *leftStack(MainSettingWidget &page)
{
    // Found by object name, so renaming the stack inside the page breaks these helpers.
    return page.findChild<QStackedWidget *>("stackedWidget");
}

QStackedWidget *rightStack(MainSettingWidget &page)
{
    return page.findChild<QStackedWidget *>("stackedWidget_2");
}

// Object names of the sub-page and the right-hand page now shown.
QString shownPages(MainSettingWidget &page)
{
    return leftStack(page)->currentWidget()->objectName() + " + " + rightStack(page)->currentWidget()->objectName();
}

QPushButton *selectorButton(MainSettingWidget &page, const char *name)
{
    return page.findChild<QPushButton *>(name);
}

void click(QAbstractButton *button)
{
    // Clicks 8 px from the left edge, halfway down, where a radio button's indicator sits, rather
    // than at QTest's default centre.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

CPIForm *dpiRow(MainSettingWidget &page, int i)
{
    // Takes direct children only, in creation order, so index i is the i-th DPI level row.
    return page.cpiPage()->findChildren<CPIForm *>(QString(), Qt::FindDirectChildrenOnly).at(i);
}

} // namespace

class TestMainSettingWidget : public QObject
{
    Q_OBJECT

private:
    // The folder lives as long as the test object, so it outlasts every test function.
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        registerPagesMetaTypes();
        // The pointer parameters the parameter page reads stay in a folder of the test.
        QVERIFY(m_config.isValid());
        // Set before any page is built, so the parameter page's pointer settings go under the
        // temporary folder. On Unix-like systems QStandardPaths follows this variable.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void formOfThePage()
    {
        AppDirFixture app;
        MainSettingWidget page;
        QCOMPARE(page.size(), QSize(1150, 552));
        QCOMPARE(page.focusPolicy(), Qt::NoFocus);
        QCOMPARE(page.findChild<QWidget *>("SettingWidget")->geometry(), QRect(25, 22, 406, 515));
        QCOMPARE(page.findChild<QWidget *>("ButtonWidget")->geometry(), QRect(37, 47, 329, 30));
        QCOMPARE(leftStack(page)->geometry(), QRect(0, 71, 406, 444));
        QCOMPARE(page.findChild<QWidget *>("RightWidget")->geometry(), QRect(513, 0, 600, 527));
        QCOMPARE(rightStack(page)->geometry(), QRect(0, 0, 600, 527));
        // Left stack order is 0 DPI levels, 1 parameters, 2 OLED choices. Right stack order is 0
        // drawing page, 1 mouse picture.
        QCOMPARE(leftStack(page)->widget(0), page.cpiPage());
        QCOMPARE(leftStack(page)->widget(1), page.parameterPage());
        QCOMPARE(leftStack(page)->widget(2), page.oledChoosePage());
        QCOMPARE(rightStack(page)->widget(0), page.drawPage());
        QCOMPARE(rightStack(page)->widget(1), page.mousePage());
        QCOMPARE(shownPages(page), QStringLiteral("CPIValuePage + MouseStackedPage"));
        QCOMPARE(page.findChild<QWidget *>("ParameterPage"), page.parameterPage());
        QCOMPARE(page.findChild<QWidget *>("OLEDChoosePage"), page.oledChoosePage());
        QCOMPARE(page.findChild<QWidget *>("OLEDDrawPage"), page.drawPage());
    }

    // Texts fitted to their widgets keep the whole text as tool tip; on every sub-page the
    // form's texts show whole (the button labels of the mouse are the users' own texts).
    void formTextsShowWhole()
    {
        AppDirFixture app;
        MainSettingWidget page;
        // Type 9 has an OLED selector, so all three sub-pages can be visited.
        page.setMouseType(9);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QStringList cut;
        for (const char *subPage : {"DPIButton", "ParameterButton", "OLEDButton"}) {
            QTest::mouseClick(selectorButton(page, subPage), Qt::LeftButton);
            const auto widgets = page.findChildren<QWidget *>();
            for (QWidget *widget : widgets) {
                // Hidden widgets belong to other sub-pages and are skipped. MyPushButton is
                // skipped for the reason given above.
                if (!widget->isVisible() || qobject_cast<MyPushButton *>(widget))
                    continue;
                QString text;
                if (auto *label = qobject_cast<QLabel *>(widget))
                    text = label->text();
                else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                    text = button->text();
                // 0x2026 is the ellipsis character. A text counts as cut if it contains one, or if
                // a tool tip is set and differs from the text.
                if (text.contains(QChar(0x2026)) || (!widget->toolTip().isEmpty() && text != widget->toolTip()))
                    cut << widget->objectName() + ": " + text;
            }
        }
        // Comparing against an empty list prints every cut text in the failure message.
        QCOMPARE(cut, QStringList());
    }

    void selectorSwitchesBothSides()
    {
        AppDirFixture app;
        MainSettingWidget page;
        page.setMouseType(9);
        page.show();
        QTest::mouseClick(selectorButton(page, "OLEDButton"), Qt::LeftButton);
        // OLED pairs the choice page with the drawing page. The other selectors bring the mouse
        // picture back on the right.
        QCOMPARE(shownPages(page), QStringLiteral("OLEDChoosePage + OLEDDrawPage"));
        QTest::mouseClick(selectorButton(page, "ParameterButton"), Qt::LeftButton);
        QCOMPARE(shownPages(page), QStringLiteral("ParameterPage + MouseStackedPage"));
        // Passing through OLED first shows that DPI also restores the right stack.
        QTest::mouseClick(selectorButton(page, "OLEDButton"), Qt::LeftButton);
        QTest::mouseClick(selectorButton(page, "DPIButton"), Qt::LeftButton);
        QCOMPARE(shownPages(page), QStringLiteral("CPIValuePage + MouseStackedPage"));
    }

    void openedMouseTakesOverEveryPage()
    {
        AppDirFixture app;
        MainSettingWidget page;
        page.setMouseType(8);
        page.show();
        QTest::mouseClick(selectorButton(page, "OLEDButton"), Qt::LeftButton);
        // Type 8 draws on a 128 by 32 canvas; type 17 below uses 64 by 48.
        QCOMPARE(page.drawPage()->findChild<DrawBorderWidget *>()->deviceImageSize(), QSize(128, 32));

        // A mouse without a screen: no OLED button, back to the DPI levels and the picture.
        page.setMouseType(5);
        QVERIFY(!selectorButton(page, "OLEDButton")->isVisible());
        QCOMPARE(shownPages(page), QStringLiteral("CPIValuePage + MouseStackedPage"));
        // Type 5 shows seven DPI rows, so index 6 is visible, with sliders up to 5000 and a tenth
        // button label. Type 17 hides row 5.
        QVERIFY(dpiRow(page, 6)->isVisible());
        QCOMPARE(dpiRow(page, 0)->findChild<MySlider *>()->maximum(), 5000);
        QCOMPARE(page.mousePage()->styleSheet(), getMousePictureStyleSheet(5));
        QVERIFY(page.mousePage()->label(10)->isVisible());

        page.setMouseType(17);
        QVERIFY(selectorButton(page, "OLEDButton")->isVisible());
        QVERIFY(!dpiRow(page, 5)->isVisible());
        QCOMPARE(page.drawPage()->findChild<DrawBorderWidget *>()->deviceImageSize(), QSize(64, 48));
    }

    void changesOfTheHostedPagesAreRelayed()
    {
        AppDirFixture app;
        MouseConfigControl::instance()->setMouseType(MouseType_Falcon);
        MainSettingWidget page;
        page.setMouseType(9);
        page.setMainSettingConfigNumber("2");
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QSignalSpy levels(&page, &MainSettingWidget::sig_ChangeCPIListValue);
        clickStep(dpiRow(page, 0)->findChild<USpinBox *>(), true);
        QCOMPARE(levels.count(), 1);
        // The signal carries the whole level list, seven entries for type 9, not only the level
        // that changed.
        QCOMPARE(levels.at(0).at(0).value<QList<DWORD>>().size(), 7);

        QSignalSpy rate(&page, &MainSettingWidget::sig_ChangeUSBReportRate);
        QTest::mouseClick(selectorButton(page, "ParameterButton"), Qt::LeftButton);
        click(page.parameterPage()->findChild<QRadioButton *>("Hz500RadioButton"));
        QCOMPARE(rate.count(), 1);
        // 500 Hz is reported as code 2. In deviceValuesReachTheHostedPages, code 3 checks the 1000
        // Hz button.
        QCOMPARE(rate.at(0).at(0).toInt(), 2);

        QSignalSpy key(&page, &MainSettingWidget::sig_showKeySettingDialog);
        // Dot 5 of the mouse picture asks for the key dialog for BackKeyL.
        QTest::mouseClick(page.mousePage()->dot(5), Qt::LeftButton);
        QCOMPARE(key.count(), 1);
        QCOMPARE(key.at(0).at(0).value<KeyEnumList>(), BackKeyL);

        QTest::mouseClick(selectorButton(page, "OLEDButton"), Qt::LeftButton);
        QSignalSpy mode(&page, &MainSettingWidget::sig_OLEDScreenParameter);
        // Choosing APM is reported as OLED mode 2.
        click(page.oledChoosePage()->findChild<QRadioButton *>("APMRadioButton"));
        QCOMPARE(mode.count(), 1);
        QCOMPARE(mode.at(0).at(0).toInt(), 2);

        QSignalSpy brightness(&page, &MainSettingWidget::sig_OLEDScreenLightIntensity);
        auto *slider = page.drawPage()->findChild<OneKindSingleStepOfMySlider *>();
        // A press and release at the same x with no motion gives one report, with value 100.
        pressSlider(slider, 490);
        releaseSlider(slider, 490);
        QCOMPARE(brightness.count(), 1);
        QCOMPARE(brightness.at(0).at(0).toInt(), 100);

        QSignalSpy image(&page, &MainSettingWidget::sig_SetImageOnMouse);
        QSignalSpy share(&page, &MainSettingWidget::sig_ShareOLEDScreen);
        QSignalSpy popular(&page, &MainSettingWidget::sig_ToSeePopularRecommendation);
        // Each drawing-page button emits its signal exactly once. OK with nothing drawn carries
        // "0".
        QTest::mouseClick(page.drawPage()->findChild<QPushButton *>("DrawOkButton"), Qt::LeftButton);
        QCOMPARE(image.count(), 1);
        QCOMPARE(image.at(0).at(0).toString(), QStringLiteral("0"));
        QTest::mouseClick(page.drawPage()->findChild<QPushButton *>("Brush_Button"), Qt::LeftButton);
        // The brush is selected first, so the drag draws a stroke across the canvas before
        // sharing.
        dragThrough(page.drawPage()->findChild<DrawBorderWidget *>(), {QPoint(20, 20), QPoint(200, 20)});
        QTest::mouseClick(page.drawPage()->findChild<QPushButton *>("ShareButton"), Qt::LeftButton);
        QCOMPARE(share.count(), 1);
        QCOMPARE(share.at(0).at(0).toString(), QStringLiteral("2"));
        QTest::mouseClick(page.drawPage()->findChild<QPushButton *>("PopularRecommendationButton"), Qt::LeftButton);
        QCOMPARE(popular.count(), 1);
        QCOMPARE(popular.at(0).at(0).value<ItemType>(), ItemTypeOLED);
    }

    void textSizeChosenBesideTheEditorReachesIt()
    {
        AppDirFixture app;
        MainSettingWidget page;
        page.setMouseType(9);
        page.show();
        QTest::mouseClick(selectorButton(page, "OLEDButton"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        FontSizeComboBox *combo = page.oledChoosePage()->findChild<FontSizeComboBox *>();
        // Opens the size list by its face, as in the combo tests, then clicks row 9, the last
        // size, through the popup window.
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(combo->view()->isVisible());
        auto *list = qobject_cast<QListWidget *>(combo->view());
        QWidget *row = list->itemWidget(list->item(9)); // "312"
        QWidget *popup = row->window();
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          row->mapTo(popup, row->rect().center()));

        auto *text = page.drawPage()->findChild<QLineEdit *>("lineEdit");
        // The chosen size reaches the drawing page's editor as a font-size rule in its style
        // sheet. QVERIFY2 prints the sheet on failure.
        QVERIFY2(text->styleSheet().contains("font-size:312px;"), qPrintable(text->styleSheet()));
    }

    void deviceValuesReachTheHostedPages()
    {
        AppDirFixture app;
        MainSettingWidget page;
        page.setMouseType(9);
        QSignalSpy levels(&page, &MainSettingWidget::sig_ChangeCPIListValue);
        QSignalSpy rate(&page, &MainSettingWidget::sig_ChangeUSBReportRate);
        QSignalSpy mode(&page, &MainSettingWidget::sig_OLEDScreenParameter);
        QSignalSpy brightness(&page, &MainSettingWidget::sig_OLEDScreenLightIntensity);

        // These slots run on a hidden page, and none of the four spies may fire: loading device
        // values emits none of the page's change signals.
        page.slot_SetUSBReportRateOnPage(3);
        page.slot_SetOLEDParameterOnPage(0, 60);
        // The second list holds enable flags, so level 5 (12800) is loaded as disabled.
        page.slot_SetCurrentDPIListValue({400, 800, 1600, 3200, 6400, 12800, 16000}, {1, 1, 1, 1, 1, 0, 1});
        QList<MouseKeyStateAndString> buttons;
        // Fourteen function labels numbered from 1, so label(7) must show the seventh.
        for (int b = 1; b <= 14; ++b)
            buttons << MouseKeyStateAndString{KeyStringState_Function, QStringLiteral("功能%1").arg(b)};
        page.slot_RefreashMouseButtonDataList(buttons);

        QVERIFY(page.parameterPage()->findChild<QRadioButton *>("Hz1000RadioButton")->isChecked());
        QVERIFY(page.oledChoosePage()->findChild<QCheckBox *>("OLEDCheckBox")->isChecked());
        QCOMPARE(page.drawPage()->findChild<OneKindSingleStepOfMySlider *>()->value(), 60);
        QCOMPARE(dpiRow(page, 4)->cpiValue(), 6400);
        QVERIFY(!dpiRow(page, 5)->isCPIEnabled());
        QCOMPARE(page.mousePage()->label(7)->text(), QStringLiteral("功能7"));
        QCOMPARE(levels.count() + rate.count() + mode.count() + brightness.count(), 0);
    }

    void dragReleasedOutsideTheSliderStillEnds()
    {
        AppDirFixture app;
        MainSettingWidget page;
        page.setMouseType(5);
        page.show();
        QSignalSpy levels(&page, &MainSettingWidget::sig_ChangeCPIListValue);
        MySlider *slider = dpiRow(page, 0)->findChild<MySlider *>();

        pressSlider(slider, 50);
        // Dragging past the end pins the slider at its maximum, 5000 for type 5, and nothing is
        // reported while the button is held.
        dragSliderTo(slider, 400); // far past the slider's end
        QCOMPARE(levels.count(), 0);
        // The main window catches the release and hands it over while this page is current.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(900, 300), QPointF(900, 300), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // The release point lies outside the slider, so the slider never sees it. Forwarding is
        // what ends the drag and gives the single report of 5000.
        page.forwardMouseReleaseToCPIPage(&release);
        QCOMPARE(levels.count(), 1);
        QCOMPARE(levels.at(0).at(0).value<QList<DWORD>>().first(), DWORD(5000));
        // A second release ends nothing more.
        page.forwardMouseReleaseToCPIPage(&release);
        QCOMPARE(levels.count(), 1);
    }

    void selectedConfigurationPictureIsEdited()
    {
        AppDirFixture app;
        MouseConfigControl::instance()->setMouseType(MouseType_Kestrel);
        // A white 64 by 48 BMP, the type-17 screen size, is stored as configuration 4's picture
        // before the page exists. Setting the type and the config number must then load it.
        QImage stored(64, 48, QImage::Format_RGB32);
        stored.fill(Qt::white);
        QVERIFY(stored.save(currentPicturePath(17, "4"), "BMP"));
        MainSettingWidget page;
        page.setMouseType(17);
        page.setMainSettingConfigNumber("4");
        QCOMPARE(page.drawPage()->configNumber(), QStringLiteral("4"));
        // A white pixel proves that the stored picture is rendered rather than a blank canvas.
        QCOMPARE(QColor(page.drawPage()->findChild<DrawBorderWidget *>()->renderDeviceImage().pixel(10, 10)),
                 QColor(Qt::white));
    }
};

QTEST_MAIN(TestMainSettingWidget)
#include "tst_MainSettingWidget.moc"
