#include "profile/WidgetStyling.h"

#include <QWidget>

void styleWidgetsWhenFirstShown(QWidget *page)
{
    if (page->parentWidget())
        page->ensurePolished();
}

void styleIfWindowStyled(QWidget *widget)
{
    if (widget->window()->testAttribute(Qt::WA_WState_Polished))
        widget->ensurePolished();
}
