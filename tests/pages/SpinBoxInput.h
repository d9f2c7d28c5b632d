#pragma once

#include "pages/controls/USpinBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives a stepped spin box as a user does: its line edit, its step buttons, typing and
// leaving the line edit with the pointer (which commits). The box must be shown.
namespace SpinBoxInput {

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

} // namespace SpinBoxInput
