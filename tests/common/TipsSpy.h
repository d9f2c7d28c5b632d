#pragma once

#include "share/GSMWidgetTips.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QSignalSpy>
#include <QStringList>

// Catches every tip (toast) the program shows, with its icon and duration.
class TipsSpy
{
public:
    TipsSpy() { GSMWidgetTipsCtl::instance().setTipsWidget(&m_widget); }
    ~TipsSpy() { GSMWidgetTipsCtl::instance().setTipsWidget(nullptr); }
    TipsSpy(const TipsSpy &) = delete;
    TipsSpy &operator=(const TipsSpy &) = delete;

    QStringList texts() const
    {
        QStringList list;
        for (const QList<QVariant> &call : m_spy)
            list << call.at(0).toString();
        return list;
    }
    // "text/type/msec" of every tip, e.g. "添加成功/0/2000".
    QStringList shown() const
    {
        QStringList list;
        for (const QList<QVariant> &call : m_spy)
            list << call.at(0).toString() + "/" + QString::number(call.at(1).value<GSMDialogTipsType>()) + "/"
                        + QString::number(call.at(2).toInt());
        return list;
    }
    int count() const { return m_spy.count(); }
    bool wait(int timeoutMs = 5000) { return m_spy.count() > 0 || m_spy.wait(timeoutMs); }
    void clear() { m_spy.clear(); }

private:
    GSMWidgetTips m_widget;
    QSignalSpy m_spy{&m_widget, &GSMWidgetTips::sigShowTips};
};
