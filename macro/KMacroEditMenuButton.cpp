/*
 * Push button that emits sigEnter and sigLeave after the base class has handled the pointer
 * entering and leaving.
 */
#include "macro/KMacroEditMenuButton.h"

KMacroEditMenuButton::KMacroEditMenuButton(QWidget *parent) : QPushButton(parent)
{
}

void KMacroEditMenuButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    emit sigEnter();
}

void KMacroEditMenuButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    emit sigLeave();
}
