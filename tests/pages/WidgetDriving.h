#pragma once

#include "pages/controls/MySlider.h"
#include "pages/controls/USpinBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

// Drives the settings controls as a user does. The windows must be exposed for the pointer
// moves to produce hover events.

inline QLineEdit *lineEdit(USpinBox *box)
{
    return box->findChild<QLineEdit *>();
}

inline QPushButton *stepButton(USpinBox *box, const char *property)
{
    const auto buttons = box->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->property(property).toBool())
            return button;
    }
    return nullptr;
}

inline void clickStep(USpinBox *box, bool up)
{
    QTest::mouseClick(stepButton(box, up ? "spinUpButton" : "spinDownButton"), Qt::LeftButton);
}

// Replaces the text as a user does: select all, then type.
inline void typeText(USpinBox *box, const QString &text)
{
    QLineEdit *edit = lineEdit(box);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// The pointer enters the line edit and then leaves it for the up button.
inline void leaveLineEdit(USpinBox *box)
{
    QLineEdit *edit = lineEdit(box);
    QTest::mouseMove(edit, edit->rect().center());
    QPushButton *up = stepButton(box, "spinUpButton");
    QTest::mouseMove(up, up->rect().center());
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
