#pragma once

#include "platform/WinTypes.h"

#include <QList>
#include <QWidget>

class CPIForm;
class QEvent;

// The DPI sub-page of the main settings page: seven level rows, of which the first five or
// seven (by mouse type) belong to the connected mouse. Every change the user finishes leaves
// as one sig_ChangeCPIListValue with the values and enable flags of those levels; nothing is
// sent while a slider is dragged, and values pushed by the device are only shown.
class CPIPage : public QWidget
{
    Q_OBJECT
public:
    explicit CPIPage(QWidget *parent = nullptr);

    // Rebuilds every row for the type and shows rows 6 and 7 only for seven-level mice.
    void setMaxDPIGear(int mouseType);
    // Seven values and flags, one per row; a flag of 0 unticks the row.
    void setCPIFormValue(QList<DWORD> values, QList<BOOL> flags);
    // A mouse release the main window caught while this page was shown.
    void forwardMouseRelease(QEvent *event);

signals:
    void sig_ChangeCPIListValue(QList<DWORD> values, QList<BOOL> flags);

private slots:
    void slot_CPIValueChange();
    void slot_CheckIsLastOneCPI(int level);

private:
    void emitLevelLists();

    QList<CPIForm *> m_forms;
    int m_levelCount = 7;
};
