#pragma once

#include "profile/GSMDialogTipsType.h"

#include <QMutex>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class GSMWidgetTips;
}

// The toast box in the middle of the main window. A notice that comes while another is
// on screen waits; at most two wait, and a newer one pushes out the oldest waiting one.
class GSMWidgetTips : public QWidget
{
    Q_OBJECT
public:
    explicit GSMWidgetTips(QWidget *parent = nullptr);
    ~GSMWidgetTips() override;

    static QString logoStyleSheet(int type);

    // For tests and diagnostics.
    bool isShowingTip() const;
    QStringList waitingTexts() const;
    QString currentText() const;
    static constexpr int maxWaiting = 2;

signals:
    void sigShowTips(QString msg, GSMDialogTipsType type, int msec);

public slots:
    void slotShowTips(QString msg, GSMDialogTipsType type, int msec);
    void slotShowTipsByModel(TipsModel model);
    void slot_timeout();
    void on_closedAnimation();
    void showTipByAnimation();
    void hideTipByAnimation();

private:
    std::unique_ptr<Ui::GSMWidgetTips> ui;
    QTimer m_timer;
    mutable QMutex m_lock;
    QWidget *m_centerWidget;
    QString m_msg;
    int m_type = 0;
    int m_msec = 0;
    QVector<TipsModel> m_queue;
    bool m_showing = false;
    int m_animationTime = 200;
    QPropertyAnimation *m_openAnimation;  // Qt child
    QPropertyAnimation *m_closeAnimation; // Qt child
};
