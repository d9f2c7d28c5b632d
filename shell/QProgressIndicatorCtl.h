#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QProgressIndicator;

// Shows and hides the main window's busy spinner on request from any thread. A start also sets
// the longest time the spinner stays up without a stop.
class QProgressIndicatorCtl : public QObject
{
    Q_OBJECT

public:
    static QProgressIndicatorCtl *instance();

    // Stores the spinner and hides it.
    void setIndicator(QProgressIndicator *indicator);
    QProgressIndicator *getIndicator() const;

    // Both only emit; the work is queued to the controller's thread (the GUI thread).
    void startIndicator(int delayTime);
    void stopIndicator();

signals:
    void sigStartIndicator(int delayTime);
    void sigStopIndicator();

private slots:
    void slotStartIndicator(int delayTime);
    void slotStopIndicator();
    void loopTimeout();

private:
    QProgressIndicatorCtl();

    QPointer<QProgressIndicator> m_pIndicator;
    bool m_indicatorSet = false;
    QTimer m_limitTimer;
    bool m_running = false;
};
