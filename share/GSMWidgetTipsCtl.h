#pragma once

#include "profile/GSMDialogTipsType.h"
#include "profile/NoticeSink.h"

#include <QPointer>
#include <QString>

class GSMWidgetTips;

// Process-wide entry for short notices. Callable from any thread: the notice reaches the
// box through a queued connection when the caller is not on the GUI thread, and is shown.
// The application installs it as the notice sink of the layers below (NoticeSink).
class GSMWidgetTipsCtl : public NoticeSink
{
public:
    static GSMWidgetTipsCtl &instance();

    void setTipsWidget(GSMWidgetTips *widget);
    void showTips(QString msg, GSMDialogTipsType type, int msec) override;

private:
    GSMWidgetTipsCtl() = default;

    QPointer<GSMWidgetTips> mTipsWidget;
};
