/*
 * An overlay shown while no mouse is found. The constructor starts a single-shot wait timer, and
 * when it fires the firmware repair button appears. setWaitingHidden(true) hides the overlay,
 * stops the timer and hides the repair button again, so the next wait starts over; false shows the
 * overlay and restarts the timer. The buttons only emit signals, and the window acts on them.
 */
#include "shell/DeviceInexistenceWidget.h"

#include "shell/ShellResources.h"
#include "profile/TextFitting.h"
#include "ui_DeviceInexistenceWidget.h"

#include <QTimer>

DeviceInexistenceWidget::DeviceInexistenceWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::DeviceInexistenceWidget>())
{
    // Resources are registered before setupUi so that the pictures named by the form can be found.
    initShellResources();
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    // Raised so that the warning panel is drawn above the other widgets of the form.
    ui->WarningWidget->raise();
    ui->FirmwareRepairPushButton->hide();
    ui->WarningTextEdit->setReadOnly(true);
    // Texts are fitted in the fonts the style sheets give.
    ensurePolished();

    m_pWaitingTimer = new QTimer(this);
    m_pWaitingTimer->setSingleShot(true);
    connect(m_pWaitingTimer, &QTimer::timeout, this, &DeviceInexistenceWidget::slot_TimeOut);
    // The wait starts in the constructor, so the repair button appears after kWaitingMs (3800 ms)
    // even if setWaitingHidden is never called.
    m_pWaitingTimer->start(kWaitingMs);

    setLabelText(ui->Title_Label, tr("设备检测中"));
    ui->WarningTextEdit->setText(tr("尚未检测到您的鼠标,正在检测中...如若长时间没有响应,请重新插拔鼠标"));
    setPushButtonText(ui->OkButton, tr("退出程序"), 1.0);
    setPushButtonText(ui->FirmwareRepairPushButton, tr("固件修复"), 1.0);
}

DeviceInexistenceWidget::~DeviceInexistenceWidget() = default;

void DeviceInexistenceWidget::setWaitingHidden(bool hide)
{
    if (hide) {
        this->hide();
        m_pWaitingTimer->stop();
        ui->FirmwareRepairPushButton->hide();
        return;
    }
    show();
    // Calling start on a running timer restarts it, so every show gets the full 3800 ms.
    m_pWaitingTimer->start(kWaitingMs);
}

void DeviceInexistenceWidget::setWarningPanelHidden(bool hide)
{
    ui->WarningWidget->setHidden(hide);
}

void DeviceInexistenceWidget::on_OkButton_clicked()
{
    emit sig_closeWindow();
}

void DeviceInexistenceWidget::on_FirmwareRepairPushButton_clicked()
{
    // The model is still to be chosen in the update dialog.
    emit sig_ShowUpdateWidget(true, true, 0, false);
}

void DeviceInexistenceWidget::slot_TimeOut()
{
    ui->FirmwareRepairPushButton->show();
}
