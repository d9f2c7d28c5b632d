#include "shell/DeviceInexistenceWidget.h"
#include "shell/LoadMessageDialog.h"
#include "shell/QProgressIndicator.h"
#include "shell/QProgressIndicatorCtl.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QTransform>
#include <QtTest>

#include <functional>

namespace {

// One tick of the overlay's timer, delivered as the timer would.
void tick(LoadMessageDialog &overlay)
{
    QVERIFY(QMetaObject::invokeMethod(&overlay, "transform"));
}

QTimer *timerOf(QObject &object)
{
    return object.findChild<QTimer *>();
}

QImage shownPicture(LoadMessageDialog &overlay)
{
    const QPixmap picture = overlay.findChild<QLabel *>("label")->pixmap(Qt::ReturnByValue);
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage loadPictureTurned(int quarters)
{
    QTransform turn;
    turn.rotate(90.0 * quarters);
    return QPixmap(":/pictures/pictures/load.png").transformed(turn).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Summed coverage of one pixel row across the spinner's centre line: the width of the
// upright capsule that row cuts.
double capsuleWidthAt(const QImage &image, int row, int centre, int halfWindow)
{
    double sum = 0;
    for (int x = centre - halfWindow; x <= centre + halfWindow; ++x)
        sum += qAlpha(image.pixel(x, row)) / 255.0;
    return sum;
}

} // namespace

class TestOverlays : public QObject
{
    Q_OBJECT

private slots:
    // ---- loading overlay --------------------------------------------------------------------

    void loadingOverlayKeepsItsMinimumTurns_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("ticksUntilHidden");
        // Built started, with the count at 0: a stop right away holds until the count passes 3.
        QTest::newRow("stop at once") << "stop" << 5;
        // Left alone for a while: hides by itself once the count passes 10.
        QTest::newRow("for a while") << "while" << 12;
        // A stop during the while brings the minimum back to the usual one.
        QTest::newRow("for a while, then stop") << "while+stop" << 5;
        QTest::newRow("no request") << "" << -1;
    }
    void loadingOverlayKeepsItsMinimumTurns()
    {
        QFETCH(QString, request);
        QFETCH(int, ticksUntilHidden);
        LoadMessageDialog overlay;
        QVERIFY(overlay.isVisible());
        QCOMPARE(timerOf(overlay)->interval(), 180);
        QVERIFY(timerOf(overlay)->isActive());

        if (request.startsWith("while"))
            overlay.startLoadingForAWhile();
        if (request.endsWith("stop"))
            overlay.slot_StopLoadingDialog();
        QVERIFY(overlay.isVisible());

        for (int n = 1; n <= 20; ++n) {
            tick(overlay);
            const bool shouldShow = ticksUntilHidden < 0 || n < ticksUntilHidden;
            QVERIFY2(overlay.isVisible() == shouldShow, qPrintable(QString("after tick %1").arg(n)));
            QCOMPARE(timerOf(overlay)->isActive(), shouldShow);
            if (!shouldShow)
                break;
        }
    }

    void loadingOverlayStopsAtOnceAfterTheMinimum()
    {
        LoadMessageDialog overlay;
        for (int n = 0; n < 4; ++n)
            tick(overlay);
        overlay.slot_StopLoadingDialog();
        QVERIFY(!overlay.isVisible());
        QVERIFY(!timerOf(overlay)->isActive());

        // Already hidden, count still above the minimum: hides again and logs, nothing else.
        QTest::ignoreMessage(QtDebugMsg, "-----------");
        overlay.slot_StopLoadingDialog();
        QVERIFY(!overlay.isVisible());
        QVERIFY(!timerOf(overlay)->isActive());

        // The count is kept across a restart, so this stop is honoured at once as well.
        overlay.slot_StartLoadingDialog();
        QVERIFY(overlay.isVisible());
        overlay.slot_StopLoadingDialog();
        QVERIFY(!overlay.isVisible());
    }

    // The veil is taken down by the work it covers, never by a key: Escape hid it while the
    // mouse was still being written, and the pages under it took clicks.
    void escapeLeavesTheLoadingOverlayUp()
    {
        LoadMessageDialog overlay;
        overlay.slot_StartLoadingDialog();
        QVERIFY(QTest::qWaitForWindowActive(&overlay));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &overlay, Qt::Key_Escape);
        QVERIFY(overlay.isVisible());
        QVERIFY(timerOf(overlay)->isActive());
    }

    // A stop of an earlier piece of work must not end the next one's overlay early: a second
    // stop for one piece of work (the personal centre's failed upload sends two) arriving when
    // the overlay is already down left a download waiting on the service open to clicks after
    // 0.7 s; the page fill's stop, still waiting for its minimum turns when the load of a
    // configuration into the mouse started, took the veil down while the mouse was written.
    void earlierStopLeavesTheNextOverlayUp_data()
    {
        QTest::addColumn<bool>("earlierStillTurning");
        QTest::newRow("second stop after the overlay went down") << false;
        QTest::newRow("stop waiting for the minimum turns") << true;
    }
    void earlierStopLeavesTheNextOverlayUp()
    {
        QFETCH(bool, earlierStillTurning);
        LoadMessageDialog overlay;
        overlay.slot_StopLoadingDialog();
        for (int n = 0; n < 5; ++n)
            tick(overlay);
        QVERIFY(!overlay.isVisible());

        if (earlierStillTurning)
            overlay.slot_StartLoadingDialog();
        overlay.slot_StopLoadingDialog();
        QCOMPARE(overlay.isVisible(), earlierStillTurning);
        QCOMPARE(timerOf(overlay)->isActive(), earlierStillTurning);

        overlay.slot_StartLoadingDialog();
        for (int n = 1; n <= 20; ++n) {
            tick(overlay);
            QVERIFY2(overlay.isVisible(), qPrintable(QString("after tick %1").arg(n)));
        }
        overlay.slot_StopLoadingDialog();
        for (int n = 0; n < 5 && overlay.isVisible(); ++n)
            tick(overlay);
        QVERIFY(!overlay.isVisible());
    }

    void loadingPictureTurnsAQuarterPerTick()
    {
        LoadMessageDialog overlay;
        QVERIFY(!loadPictureTurned(0).isNull());
        for (int n = 0; n < 9; ++n) {
            tick(overlay);
            QCOMPARE(shownPicture(overlay), loadPictureTurned(n % 4));
        }
    }

    // ---- device-missing overlay -------------------------------------------------------------

    void repairOfferAppearsAfterWaitingAndGoesWithTheOverlay()
    {
        QWidget window;
        window.resize(1200, 730);
        DeviceInexistenceWidget overlay(&window);
        window.show();
        overlay.setWaitingHidden(false);
        auto *repair = overlay.findChild<QPushButton *>("FirmwareRepairPushButton");
        QTimer *waiting = timerOf(overlay);
        QVERIFY(overlay.isVisible());
        QVERIFY(!repair->isVisible());
        QCOMPARE(waiting->interval(), 3800);
        QVERIFY(waiting->isActive());

        // Let the wait run out at once.
        waiting->start(0);
        QTRY_VERIFY(repair->isVisible());
        overlay.setWaitingHidden(false);
        QVERIFY(repair->isVisible());

        overlay.setWaitingHidden(true);
        QVERIFY(!overlay.isVisible());
        QVERIFY(!waiting->isActive());
        overlay.setWaitingHidden(false);
        QVERIFY(overlay.isVisible());
        QVERIFY(!repair->isVisible());
    }

    void deviceMissingOverlayButtons()
    {
        DeviceInexistenceWidget overlay;
        overlay.show();
        QSignalSpy quit(&overlay, &DeviceInexistenceWidget::sig_closeWindow);
        QSignalSpy repair(&overlay, &DeviceInexistenceWidget::sig_ShowUpdateWidget);
        QTest::mouseClick(overlay.findChild<QPushButton *>("OkButton"), Qt::LeftButton);
        QCOMPARE(quit.count(), 1);
        QTest::mouseClick(overlay.findChild<QPushButton *>("FirmwareRepairPushButton"), Qt::LeftButton);
        QCOMPARE(repair.count(), 1);
        QCOMPARE(repair.at(0), (QList<QVariant>{true, true, 0, false}));

        // The panel alone hides while the firmware dialog is up; the veil stays.
        QWidget *panel = overlay.findChild<QWidget *>("WarningWidget");
        overlay.setWarningPanelHidden(true);
        QVERIFY(!panel->isVisible());
        QVERIFY(overlay.isVisible());
        overlay.setWarningPanelHidden(false);
        QVERIFY(panel->isVisible());
    }

    // ---- spinner ----------------------------------------------------------------------------

    void spinnerCapsulesAreSlimmerOnALargeWheel_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("capsuleWidth");
        QTest::addColumn<int>("capsuleHeight");
        // outer int((w-1)/2), inner int((w-1)/2*0.38), width int(height * 0.23 or 0.35).
        QTest::newRow("60") << 60 << 4 << 18;
        QTest::newRow("33") << 33 << 2 << 10;
        QTest::newRow("32") << 32 << 3 << 10;
    }
    void spinnerCapsulesAreSlimmerOnALargeWheel()
    {
        QFETCH(int, size);
        QFETCH(int, capsuleWidth);
        QFETCH(int, capsuleHeight);
        QProgressIndicator spinner;
        spinner.resize(size, size);
        spinner.setColor(Qt::black);
        spinner.setDisplayedWhenStopped(true);
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        spinner.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

        // The leading capsule stands upright above the centre, fully opaque.
        const int centre = (size - 1) / 2;
        const int outer = int((size - 1) * 0.5);
        const int rowInside = centre - outer + capsuleHeight / 2;
        QVERIFY(qAbs(capsuleWidthAt(image, rowInside, centre, capsuleWidth + 1) - capsuleWidth) < 0.5);
        // Its top ends at the outer radius.
        QVERIFY(capsuleWidthAt(image, centre - outer - 1, centre, capsuleWidth + 1) < 0.1);
    }

    void stoppedSpinnerDrawsNothingUnlessAsked()
    {
        QProgressIndicator spinner;
        spinner.resize(40, 40);
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        spinner.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image, [] { QImage empty(40, 40, QImage::Format_ARGB32); empty.fill(Qt::transparent); return empty; }());

        spinner.startAnimation();
        QVERIFY(spinner.isAnimated());
        spinner.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(capsuleWidthAt(image, 10, 19, 3) > 1.0);
        spinner.stopAnimation();
        QVERIFY(!spinner.isAnimated());
    }

    // ---- spinner controller -----------------------------------------------------------------

    void spinnerControllerShowsAndHidesFromAnyThread()
    {
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        // Before a spinner is handed over, requests do nothing.
        control->startIndicator(5000);
        QCoreApplication::processEvents();
        QCOMPARE(control->getIndicator(), nullptr);

        QWidget window;
        auto *spinner = new QProgressIndicator(&window);
        window.show();
        control->setIndicator(spinner);
        QCOMPARE(control->getIndicator(), spinner);
        QVERIFY(!spinner->isVisible());

        std::unique_ptr<QThread> worker(QThread::create([control] { control->startIndicator(600000); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QTRY_VERIFY(spinner->isVisible());
        QVERIFY(spinner->isAnimated());

        worker.reset(QThread::create([control] { control->stopIndicator(); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QTRY_VERIFY(!spinner->isVisible());
        QVERIFY(!spinner->isAnimated());

        // Without a stop, the spinner goes when its longest time is up.
        control->startIndicator(1);
        QTRY_VERIFY(spinner->isVisible());
        QTRY_VERIFY(!spinner->isVisible());
        QVERIFY(!spinner->isAnimated());
        control->setIndicator(nullptr);
    }
};

QTEST_MAIN(TestOverlays)
#include "tst_Overlays.moc"
