#pragma once

#include <QDialog>

#include <memory>

class QKeyEvent;
class QTimer;

namespace Ui {
class LoadMessageDialog;
}

// The dark veil over the main window with a picture that turns a quarter every 180 ms while
// the device, the personal centre or the pointer parameters are busy. It stays up for a
// minimum number of turns, so a quick job does not make it flicker: a stop that comes too early
// takes effect at the first tick past the minimum.
class LoadMessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoadMessageDialog(QWidget *parent = nullptr);
    ~LoadMessageDialog() override;

    // Shows the overlay and lets it hide by itself after about two seconds.
    void startLoadingForAWhile();

    static constexpr int kTickMs = 180;
    static constexpr int kDefaultMinimumTicks = 3;
    static constexpr int kAWhileTicks = 10;

public slots:
    void slot_StartLoadingDialog();
    void slot_StopLoadingDialog();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void transform();

private:
    std::unique_ptr<Ui::LoadMessageDialog> ui;
    QTimer *m_pTimer = nullptr;
    int m_tickCount = 0;
    bool m_stopPending = false;

    // Shared by every overlay; the program has one.
    static int s_minimumTicks;
};
