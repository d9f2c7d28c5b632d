/*
 * Turns every mouse release over the combo box face into clicked(), which opens the list. The
 * double-click handler drops its event, so QLineEdit's word selection never runs.
 */
#include "pages/controls/PopupLineEdit.h"

PopupLineEdit::PopupLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PopupLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    emit clicked();
}

void PopupLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
}
