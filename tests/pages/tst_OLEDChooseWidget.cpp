/*
 * Qt Test cases that drive an OLEDChooseWidget through child widgets looked up by object name.
 * AppDirFixture keeps the OLEDStateRecord.ini that the widget reads and writes apart from other
 * runs. The helpers read the shown mode from the screen switch and the radios, click buttons, and
 * collect the int modes emitted by sig_OLEDScreenParameter. As the data rows use them, 0 is off, 1
 * CPI, 2 APM and 3 Picture. The tests check three things: a chosen mode is both sent and stored,
 * switching off and on again sends the stored mode without writing it, and setOLEDParameter
 * changes only what is shown.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "pages/controls/ComboBoxItemWidget.h"
#include "pages/controls/ListComboBoxes.h"
#include "pages/oled/OLEDChooseWidget.h"
#include "profile/OLEDStateRecord.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

QCheckBox *screenSwitch(OLEDChooseWidget &chooser)
{
    // A ticked OLEDCheckBox means the screen is off, which is how shownMode reads it.
    return chooser.findChild<QCheckBox *>("OLEDCheckBox");
}

QRadioButton *radio(OLEDChooseWidget &chooser, const char *name)
{
    // findChild returns nullptr for an unknown name, and callers dereference the result without
    // checking, so every name used must exist.
    return chooser.findChild<QRadioButton *>(name);
}

// "off" when the screen switch is ticked, else the checked visible radio ("CPI", "APM",
// "Picture") or "none".
QString shownMode(OLEDChooseWidget &chooser)
{
    if (screenSwitch(chooser)->isChecked())
        return QStringLiteral("off");
    // Only these three radios are checked, so a state where the switch is unticked and no listed
    // radio is checked reads as "none", as for the out-of-range reported modes.
    for (const char *name : {"CPI", "APM", "Picture"}) {
        if (radio(chooser, (QByteArray(name) + "RadioButton").constData())->isChecked())
            return QLatin1String(name);
    }
    return QStringLiteral("none");
}

void click(QAbstractButton *button)
{
    // Presses 8 pixels in from the left edge at mid-height, rather than at QTest's default centre
    // point.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

QList<int> sent(const QSignalSpy &spy)
{
    QList<int> modes;
    // Each spy entry is one emission, and its first argument is the mode that was sent.
    for (const auto &args : spy)
        modes << args.at(0).toInt();
    return modes;
}

} // namespace

class TestOLEDChooseWidget : public QObject
{
    Q_OBJECT

private slots:
    void formAndTexts()
    {
        AppDirFixture app;
        OLEDChooseWidget chooser;
        QCOMPARE(chooser.size(), QSize(406, 444));
        QCOMPARE(chooser.findChild<QLabel *>("OLEDLabel")->text(), QStringLiteral("OLED"));
        QCOMPARE(chooser.findChild<QLabel *>("SizeLabel")->text(), QStringLiteral("字体大小"));
        QCOMPARE(radio(chooser, "CPIRadioButton")->text(), QStringLiteral("CPI显示"));
        QCOMPARE(radio(chooser, "APMRadioButton")->text(), QStringLiteral("APM显示"));
        QCOMPARE(radio(chooser, "PictureRadioButton")->text(), QStringLiteral("自定义文字/图像"));
        // Until the mouse reports its screen: picture mode, screen on.
        QCOMPARE(shownMode(chooser), QStringLiteral("Picture"));
        chooser.show();
        // The hide radio is a child of the form but stays hidden even after show().
        QVERIFY(!radio(chooser, "hideRadioButton")->isVisible());
        FontSizeComboBox *sizes = chooser.findChild<FontSizeComboBox *>();
        QCOMPARE(sizes->geometry(), QRect(112, 113, 130, 28));
        // The font-size box starts with 150 in its edit field.
        QCOMPARE(sizes->lineEdit()->text(), QStringLiteral("150"));
    }

    void switchingOnRestoresTheRememberedMode_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        // With no ini file at all, switching on falls back to mode 1, CPI.
        QTest::newRow("nothing remembered") << QByteArray() << 1 << "CPI";
        QTest::newRow("APM") << QByteArray("[General]\nOLEDState=2\n") << 2 << "APM";
        QTest::newRow("picture") << QByteArray("[General]\nOLEDState=3\n") << 3 << "Picture";
        // A stored 0 or an unknown value such as 4 is treated like no record, so the screen comes
        // back as CPI.
        QTest::newRow("off is never remembered") << QByteArray("[General]\nOLEDState=0\n") << 1 << "CPI";
        QTest::newRow("unknown mode") << QByteArray("[General]\nOLEDState=4\n") << 1 << "CPI";
    }

    void switchingOnRestoresTheRememberedMode()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, mode);
        QFETCH(QString, shown);
        AppDirFixture app;
        const QString ini = app.filePath("OLEDStateRecord.ini");
        // An empty file column means no ini is written, so the "nothing remembered" row starts
        // without any record.
        if (!file.isEmpty())
            QVERIFY(writeRaw(ini, file));
        OLEDChooseWidget chooser;
        QSignalSpy modes(&chooser, &OLEDChooseWidget::sig_OLEDScreenParameter);

        // The first click ticks the switch, which turns the screen off and sends 0.
        click(screenSwitch(chooser));
        QCOMPARE(shownMode(chooser), QStringLiteral("off"));
        // While the screen is off, the Picture radio that the constructor had checked is cleared.
        QVERIFY(!radio(chooser, "PictureRadioButton")->isChecked());
        click(screenSwitch(chooser));
        QCOMPARE(shownMode(chooser), shown);

        // Exactly two emissions: 0 for off, then the remembered mode for on.
        QCOMPARE(sent(modes), (QList<int>{0, mode}));
        QCOMPARE(readRaw(ini), file); // switching remembers nothing
    }

    void chosenModeIsSentAndRemembered()
    {
        AppDirFixture app;
        OLEDChooseWidget chooser;
        QSignalSpy modes(&chooser, &OLEDChooseWidget::sig_OLEDScreenParameter);

        click(radio(chooser, "APMRadioButton"));
        // Choosing APM writes 2 to the record straight away.
        QCOMPARE(readOLEDState(), 2);
        // The checked mode clicked again is sent again.
        click(radio(chooser, "APMRadioButton"));
        click(screenSwitch(chooser));
        click(radio(chooser, "PictureRadioButton")); // switches the screen on again
        QCOMPARE(shownMode(chooser), QStringLiteral("Picture"));
        QCOMPARE(readOLEDState(), 3);
        click(radio(chooser, "CPIRadioButton"));
        QCOMPARE(readOLEDState(), 1);
        click(screenSwitch(chooser));
        click(screenSwitch(chooser));

        // Trace: APM 2, APM again 2, off 0, Picture 3, CPI 1, off 0, then on again with the stored
        // CPI 1.
        QCOMPARE(sent(modes), (QList<int>{2, 2, 0, 3, 1, 0, 1}));
        QCOMPARE(shownMode(chooser), QStringLiteral("CPI"));
    }

    void reportedModeIsShownOnly_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<QString>("shown");
        QTest::newRow("off") << 0 << "off";
        QTest::newRow("DPI") << 1 << "CPI";
        QTest::newRow("APM") << 2 << "APM";
        QTest::newRow("picture") << 3 << "Picture";
        QTest::newRow("4") << 4 << "none";
        QTest::newRow("-1") << -1 << "none";
    }

    void reportedModeIsShownOnly()
    {
        QFETCH(int, reported);
        QFETCH(QString, shown);
        AppDirFixture app;
        // APM is stored beforehand so that the stored mode can be told apart from the reported
        // one.
        QVERIFY(writeRaw(app.filePath("OLEDStateRecord.ini"), "[General]\nOLEDState=2\n"));
        OLEDChooseWidget chooser;
        QSignalSpy modes(&chooser, &OLEDChooseWidget::sig_OLEDScreenParameter);

        // setOLEDParameter only updates the controls: the spy stays empty and the record keeps 2.
        chooser.setOLEDParameter(reported);
        QCOMPARE(shownMode(chooser), shown);
        QCOMPARE(modes.count(), 0);
        QCOMPARE(readOLEDState(), 2);

        // Off and on again brings back the mode the user chose, not the reported one.
        if (reported != 0)
            click(screenSwitch(chooser));
        // For a reported 0 the switch is already ticked, so this single click turns the screen on;
        // for any other value the click just before ticked it first.
        click(screenSwitch(chooser));
        // The last emission is the stored 2, whatever mode was reported.
        QCOMPARE(modes.last().at(0).toInt(), 2);
        QCOMPARE(shownMode(chooser), QStringLiteral("APM"));
    }

    void textSizeChoiceIsSent()
    {
        AppDirFixture app;
        OLEDChooseWidget chooser;
        chooser.show();
        // The widget must be exposed before its combo popup can open and take a real mouse click.
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QSignalSpy sizes(&chooser, &OLEDChooseWidget::sig_LineEditFontSize);
        FontSizeComboBox *combo = chooser.findChild<FontSizeComboBox *>();

        // Clicking the edit field opens the list, and QTRY_VERIFY waits until the popup view is
        // visible.
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(combo->view()->isVisible());
        auto *list = qobject_cast<QListWidget *>(combo->view());
        QWidget *row = list->itemWidget(list->item(3)); // "204"
        QWidget *popup = row->window();
        // The row lives in a separate popup window, so the click goes to that window's handle at
        // the row's centre mapped into popup coordinates.
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          row->mapTo(popup, row->rect().center()));

        // Choosing one row emits sig_LineEditFontSize once, carrying that row's size as an int.
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.at(0).at(0).toInt(), 204);
    }
};

QTEST_MAIN(TestOLEDChooseWidget)
#include "tst_OLEDChooseWidget.moc"
