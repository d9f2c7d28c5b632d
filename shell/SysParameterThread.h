#pragma once

#include <QThread>

// Applies one change of a pointer parameter in a thread of its own: kind 0 the pointer speed,
// kind 1 the wheel scroll lines (-1: one screen per notch). Other kinds do nothing. The result
// is only logged.
class SysParameterThread : public QThread
{
    Q_OBJECT

public:
    SysParameterThread(int kind, int value);

    int kind() const { return m_kind; }
    int value() const { return m_value; }

protected:
    void run() override;

private:
    int m_kind;
    int m_value;
};
