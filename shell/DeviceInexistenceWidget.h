#pragma once

#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class DeviceInexistenceWidget;
}

// Covers the main window while no supported mouse is connected. It offers to quit, and after a
// while without a mouse also to repair the firmware (a mouse stuck in its boot loader is not
// found as a mouse).
class DeviceInexistenceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceInexistenceWidget(QWidget *parent = nullptr);
    ~DeviceInexistenceWidget() override;

    static constexpr int kWaitingMs = 3800;

    // true: hide the overlay and forget the wait; false: show it and start waiting.
    void setWaitingHidden(bool hide);
    // The message panel alone; the veil stays.
    void setWarningPanelHidden(bool hide);

signals:
    void sig_closeWindow();
    void sig_ShowUpdateWidget(bool isChangeable, bool isLocalUpdateState, int mouseType, bool isUpdateNow);

private slots:
    void on_OkButton_clicked();
    void on_FirmwareRepairPushButton_clicked();
    void slot_TimeOut();

private:
    std::unique_ptr<Ui::DeviceInexistenceWidget> ui;
    QTimer *m_pWaitingTimer = nullptr;
};
