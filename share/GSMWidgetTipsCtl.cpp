/*
 * Keeps a guarded pointer to the tips box and passes each notice on by emitting the box's signal.
 */
#include "share/GSMWidgetTipsCtl.h"

#include "share/GSMWidgetTips.h"

#include <QDebug>

GSMWidgetTipsCtl &GSMWidgetTipsCtl::instance()
{
    static GSMWidgetTipsCtl ctl;
    return ctl;
}

void GSMWidgetTipsCtl::setTipsWidget(GSMWidgetTips *widget)
{
    mTipsWidget = widget;
}

void GSMWidgetTipsCtl::showTips(QString msg, GSMDialogTipsType type, int msec)
{
    GSMWidgetTips *widget = mTipsWidget.data();
    // With no box set, or after the box is destroyed, the notice is logged and dropped.
    if (!widget) {
        qDebug() << "error: mTipsWidget == nullptr";
        return;
    }
    emit widget->sigShowTips(msg, type, msec);
}
