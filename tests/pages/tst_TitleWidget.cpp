/*
 * Tests that pressing the left button on TitleWidget and dragging moves the top-level window that
 * holds it by the pointer's displacement since the press. The strip may be the window itself, a
 * direct child of a frameless window or nested in a container. Events are sent with explicit
 * global positions through send, so the results do not depend on where the real cursor is. Every
 * window starts at (300, 200), which all the expected positions build on.
 */
#include "pages/navigation/TitleWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

enum class Placement { Alone, InTheWindow, DeepInTheWindow };

// A frameless window holding the strip the way the main window does (in a container), or
// directly, or the strip on its own.
struct Fixture
{
    std::unique_ptr<QWidget> window;
    TitleWidget *title = nullptr;

    explicit Fixture(Placement placement)
    {
        if (placement == Placement::Alone) {
            // The strip is its own top-level window, owned by the unique_ptr.
            auto *alone = new TitleWidget;
            window.reset(alone);
            title = alone;
        } else {
            // A 1200×730 frameless window with the strip across its top 64 pixels; the strip and
            // any holder are owned through Qt parenting.
            window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
            window->resize(1200, 730);
            QWidget *holder = window.get();
            // Puts an extra QWidget between the window and the strip, so the window is not the
            // strip's direct parent.
            if (placement == Placement::DeepInTheWindow)
                holder = new QWidget(window.get());
            title = new TitleWidget(holder);
            title->setGeometry(0, 0, 1200, 64);
        }
        window->move(300, 200);
        window->show();
    }
};

// Mouse events as the window system delivers them, with explicit screen positions.
void send(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The local position is derived from the global one, so both always agree for the receiving
    // widget.
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void press(QWidget *w, const QPoint &global) { send(w, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton); }
// dragTo reports the left button as held, hoverTo reports none; the two differ only in that flag.
void dragTo(QWidget *w, const QPoint &global) { send(w, QEvent::MouseMove, global, Qt::NoButton, Qt::LeftButton); }
void hoverTo(QWidget *w, const QPoint &global) { send(w, QEvent::MouseMove, global, Qt::NoButton, Qt::NoButton); }
void release(QWidget *w, const QPoint &global) { send(w, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton); }

} // namespace

Q_DECLARE_METATYPE(Placement)

class TestTitleWidget : public QObject
{
    Q_OBJECT

private slots:
    void dragMovesTheWindow_data();
    void dragMovesTheWindow();
    void dragNearTheScreenOriginKeepsTheLastPosition();
    void pointerWithoutAHeldButtonMovesNothing();
};

void TestTitleWidget::dragMovesTheWindow_data()
{
    QTest::addColumn<Placement>("placement");
    QTest::newRow("in a container of the window") << Placement::DeepInTheWindow;
    QTest::newRow("directly in the window") << Placement::InTheWindow;
    QTest::newRow("on its own") << Placement::Alone;
}

void TestTitleWidget::dragMovesTheWindow()
{
    QFETCH(Placement, placement);
    Fixture fx(placement);
    // (340, 215) − (300, 200) = (40, 15).
    const QPoint grab(340, 215); // 40, 15 inside the window

    press(fx.title, grab);
    dragTo(fx.title, grab + QPoint(100, 50));
    QCOMPARE(fx.window->pos(), QPoint(400, 250));
    // Displacement is measured from the press, not from the previous move: (300, 200) + (−20, 10)
    // = (280, 210).
    dragTo(fx.title, grab + QPoint(-20, 10));
    QCOMPARE(fx.window->pos(), QPoint(280, 210));
    release(fx.title, grab + QPoint(-20, 10));

    // After the release, moves no longer drag, even though the event still reports the button as
    // held.
    dragTo(fx.title, grab + QPoint(200, 200));
    QCOMPARE(fx.window->pos(), QPoint(280, 210));
}

void TestTitleWidget::dragNearTheScreenOriginKeepsTheLastPosition()
{
    Fixture fx(Placement::DeepInTheWindow);
    const int distance = QApplication::startDragDistance();
    const QPoint grab(340, 215);

    press(fx.title, grab);
    dragTo(fx.title, grab + QPoint(-200, -150));
    // (300, 200) + (−200, −150) = (100, 50).
    QCOMPARE(fx.window->pos(), QPoint(100, 50));
    // Top-left corner within the start-drag distance of the origin (Manhattan): stays.
    dragTo(fx.title, QPoint(40 + distance / 2, 15 + distance - distance / 2));
    // The pointer places the top-left corner at (d/2, d − d/2), a Manhattan distance of exactly d
    // from the origin (e.g. d = 10 gives (5, 5)), so the window keeps (100, 50).
    QCOMPARE(fx.window->pos(), QPoint(100, 50));
    // The corner would be at (d + 1, 0), one past the limit, so the window moves there.
    dragTo(fx.title, QPoint(40 + distance + 1, 15));
    QCOMPARE(fx.window->pos(), QPoint(distance + 1, 0));
}

void TestTitleWidget::pointerWithoutAHeldButtonMovesNothing()
{
    Fixture fx(Placement::DeepInTheWindow);
    const QPoint grab(340, 215);

    // A move with no button pressed at all leaves the window at (300, 200).
    hoverTo(fx.title, grab + QPoint(100, 100));
    QCOMPARE(fx.window->pos(), QPoint(300, 200));

    // Pressed, but the button was let go outside the program: moves do nothing.
    press(fx.title, grab);
    hoverTo(fx.title, grab + QPoint(100, 100));
    QCOMPARE(fx.window->pos(), QPoint(300, 200));
}

QTEST_MAIN(TestTitleWidget)
#include "tst_TitleWidget.moc"
