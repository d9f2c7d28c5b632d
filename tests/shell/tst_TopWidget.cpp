/*
 * Exercises the window's top bar as a whole. Each test builds a fresh TopWidget, drives it through
 * its public setters (battery level, connection kind, login state) or clicks its buttons, then
 * reads child widgets back by object name to check their text, style sheet picture, position,
 * visibility and the signal sent. Tests that check visibility show the bar first, because a child
 * of a widget that was never shown always reports isVisible() as false.
 */
#include "shell/TopWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestTopWidget : public QObject
{
    Q_OBJECT

private:
    // Finds a child of type T by object name. A missing child ends the whole run through qFatal
    // instead of returning null, so callers can dereference the result at once and a renamed
    // object fails loudly.
    template <typename T>
    static T *child(TopWidget &bar, const char *name)
    {
        T *widget = bar.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s in the top bar", name);
        return widget;
    }

private slots:
    // A bar with no setter called yet: the fault battery picture and the login caption are its
    // defaults before any device or user state arrives.
    void freshBarShowsTheFaultBatteryAndTheLoginButton()
    {
        TopWidget bar;
        bar.show();
        QCOMPARE(bar.size(), QSize(1168, 48));
        QVERIFY(child<QPushButton>(bar, "BattaryButton")->styleSheet().contains("zhu_dianchiyichang.png"));
        QCOMPARE(child<QPushButton>(bar, "LoginButton")->text(), QString("登录/注册"));
        QCOMPARE(child<QPushButton>(bar, "LoginButton")->toolTip(), QString("登录/注册"));
    }

    void batteryLevelPicksTextAndPicture_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        // Each level maps to both a percent text and a picture; the three nonzero rows fall in
        // different picture bands, so every band is reached at least once.
        QTest::newRow("full") << 100 << "100%" << "zhu_dianchizhengc_w.png";
        QTest::newRow("half") << 55 << "55%" << "zhu_dianchizhengc_s.png";
        QTest::newRow("low") << 7 << "7%" << "zhu_dianchizhengc.png";
        // Zero is treated as a fault, not as an empty battery: the label text is cleared and the
        // fault picture is used.
        QTest::newRow("fault") << 0 << "" << "zhu_dianchiyichang.png";
    }
    void batteryLevelPicksTextAndPicture()
    {
        QFETCH(int, percent);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        TopWidget bar;
        bar.setBatteryPower(percent);
        QCOMPARE(child<QLabel>(bar, "BatteryLabel")->text(), text);
        QVERIFY(child<QPushButton>(bar, "BattaryButton")->styleSheet().contains(picture));
    }

    void connectionDecidesBatteryAndIcon_data()
    {
        QTest::addColumn<bool>("wireless");
        QTest::addColumn<QPoint>("iconPos");
        QTest::addColumn<QString>("icon");
        // A wireless connection shows the battery button and label and puts the connection icon at
        // one position; a wired one hides both and moves the icon elsewhere.
        QTest::newRow("wireless") << true << QPoint(126, 8) << "zhu_wifi.png";
        QTest::newRow("wired") << false << QPoint(43, 11) << "zhu_wired.png";
    }
    void connectionDecidesBatteryAndIcon()
    {
        QFETCH(bool, wireless);
        QFETCH(QPoint, iconPos);
        QFETCH(QString, icon);
        TopWidget bar;
        bar.show();
        // Either way round, the last call counts.
        bar.setWireless(!wireless);
        // The opposite state is set first, so a setter that only acted on a change, or that kept a
        // leftover from the earlier call, would fail here.
        bar.setWireless(wireless);
        QCOMPARE(child<QPushButton>(bar, "BattaryButton")->isVisible(), wireless);
        QCOMPARE(child<QLabel>(bar, "BatteryLabel")->isVisible(), wireless);
        QWidget *connection = child<QWidget>(bar, "WiredWidget");
        QCOMPARE(connection->pos(), iconPos);
        QVERIFY(connection->styleSheet().contains(icon));
    }

    void loginStateShowsButtonOrName()
    {
        TopWidget bar;
        bar.show();
        auto *name = child<QLabel>(bar, "NameLabel");
        auto *login = child<QPushButton>(bar, "LoginButton");
        // Logging in shows the name label in place of the login button; logging out with an empty
        // name brings the button back.
        bar.setLoginName(true, "小明");
        QVERIFY(name->isVisible());
        QVERIFY(!login->isVisible());
        QCOMPARE(name->text(), QString("小明"));

        bar.setLoginName(false, QString());
        QVERIFY(!name->isVisible());
        QVERIFY(login->isVisible());
    }

    void buttonsReportTheirClick_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");
        // The signal column holds SIGNAL() strings only so rows can be compared. The test spies on
        // all three signals and expects the named one to fire once and the others not at all, so a
        // button wired to two signals fails.
        QTest::newRow("minimise") << "minimumButton" << SIGNAL(sig_MinimalButtonClicked());
        QTest::newRow("close") << "quitButton" << SIGNAL(sig_QuitButtonClicked());
        QTest::newRow("login") << "LoginButton" << SIGNAL(sig_LoginButtonClicked());
    }
    void buttonsReportTheirClick()
    {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        TopWidget bar;
        bar.show();
        QSignalSpy minimise(&bar, &TopWidget::sig_MinimalButtonClicked);
        QSignalSpy quit(&bar, &TopWidget::sig_QuitButtonClicked);
        QSignalSpy login(&bar, &TopWidget::sig_LoginButtonClicked);
        QTest::mouseClick(child<QPushButton>(bar, qPrintable(button)), Qt::LeftButton);
        // int() of the comparison turns the match into the expected count, 1 or 0.
        QCOMPARE(minimise.count(), int(signal == SIGNAL(sig_MinimalButtonClicked())));
        QCOMPARE(quit.count(), int(signal == SIGNAL(sig_QuitButtonClicked())));
        QCOMPARE(login.count(), int(signal == SIGNAL(sig_LoginButtonClicked())));
    }
};

QTEST_MAIN(TestTopWidget)
#include "tst_TopWidget.moc"
