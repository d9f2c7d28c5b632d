#pragma once

#include "SpinBoxInput.h"
#include "pages/controls/MySlider.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

// Drives the settings controls as a user does. The windows must be exposed for the pointer
// moves to produce hover events.

using namespace SpinBoxInput;

inline void clickStep(USpinBox *box, bool up)
{
    QTest::mouseClick(stepButton(box, up ? "spinUpButton" : "spinDownButton"), Qt::LeftButton);
}

inline void commitText(USpinBox *box, const QString &text)
{
    typeText(box, text);
    leaveLineEdit(box);
}

inline QPoint sliderPoint(const QWidget *slider, int x)
{
    return QPoint(x, slider->height() / 2);
}

// A move with the left button held anywhere on a widget (no mouse tracking needed).
inline void moveWithLeftButton(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A move with the left button held, as the window system delivers it during a drag.
inline void dragSliderTo(QWidget *slider, int x)
{
    moveWithLeftButton(slider, sliderPoint(slider, x));
}

inline void pressSlider(QWidget *slider, int x)
{
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, x));
}

inline void releaseSlider(QWidget *slider, int x)
{
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, x));
}

// Press, moves through the points, release at the last one.
inline void dragThrough(QWidget *widget, const QList<QPoint> &points)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, points.first());
    for (int i = 1; i < points.size(); ++i)
        moveWithLeftButton(widget, points.at(i));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, points.last());
}
