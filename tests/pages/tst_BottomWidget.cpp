/*
 * Checks the bottom bar widget on its own: the capitalised model title chosen from a mouse type,
 * its fixed size and starting look, the share-state signal that both a call and a click emit, and
 * how a long config name is shortened. Children are found by object name, so renaming one in the
 * widget breaks these lookups.
 */
#include "pages/bottom/BottomWidget.h"
#include "profile/MouseType.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestBottomWidget : public QObject
{
    Q_OBJECT

private slots:
    void modelNameInCapitals_data();
    void modelNameInCapitals();
    void formAtStart();
    void shareBarStateIsPassedOnBothWays();
    void configNameReachesTheShareBar();
};

void TestBottomWidget::modelNameInCapitals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("falcon") << int(MouseType_Falcon) << "FALCON";
    QTest::newRow("merlin") << int(MouseType_Merlin) << "MERLIN";
    QTest::newRow("osprey") << int(MouseType_Osprey) << "OSPREY";
    QTest::newRow("plover") << int(MouseType_Plover) << "PLOVER";
    // Types with no title of their own, including no mouse and the bare value 1, fall back to the
    // OSPREY title.
    QTest::newRow("no mouse") << int(MouseType_None) << "OSPREY";
    QTest::newRow("type 1") << 1 << "OSPREY";
}

void TestBottomWidget::modelNameInCapitals()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    BottomWidget bar;
    auto *label = bar.findChild<QLabel *>("MouseTitleLabel");
    // The label starts empty, so any title seen afterwards comes only from setMouseTitle.
    QVERIFY(label->text().isEmpty());
    bar.setMouseTitle(type);
    QCOMPARE(label->text(), title);
}

void TestBottomWidget::formAtStart()
{
    BottomWidget bar;
    bar.show();
    QCOMPARE(bar.size(), QSize(1168, 53));
    QCOMPARE(bar.findChild<QLabel *>("MouseTitleLabel")->styleSheet(), QStringLiteral("QLabel{color: #08d7f5;}"));
    auto *recover = bar.findChild<QPushButton *>("RecoverDefaultSettingButton");
    QCOMPARE(recover->text(), QStringLiteral("恢复默认设置"));
    // The recover button starts hidden even though the bar is shown, and hiding it again leaves it
    // hidden.
    QVERIFY(!recover->isVisible());
    bar.hideRecoverDefaultButton();
    QVERIFY(!recover->isVisible());
    QCOMPARE(bar.findChild<QWidget *>("mBottomWidget")->geometry(), QRect(930, 16, 265, 23));
    for (const char *picture : {":/pictures/pictures/zhu_shezhikuang_x.png", ":/pictures/pictures/zhu_logo.png"})
        QVERIFY2(QFile::exists(picture), picture);
}

void TestBottomWidget::shareBarStateIsPassedOnBothWays()
{
    BottomWidget bar;
    bar.show();
    QSignalSpy spy(&bar, &BottomWidget::sig_shareWidgetStatusChange);

    // The main window closes the list although it is closed already: still reported.
    bar.setShareStatus(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);

    // The user's click on the toggle comes out of the bar too.
    QTest::mouseClick(bar.findChild<QPushButton *>("mBtn"), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
}

void TestBottomWidget::configNameReachesTheShareBar()
{
    BottomWidget bar;
    // The 18-character name keeps its first 17 characters and gains an ellipsis.
    bar.on_setConfigName("新配置123456789012345");
    QCOMPARE(bar.findChild<QLabel *>("mConfigName")->text(), QStringLiteral("新配置12345678901234..."));
}

QTEST_MAIN(TestBottomWidget)
#include "tst_BottomWidget.moc"
