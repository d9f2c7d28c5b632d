/*
 * Shows the top strip's state as the main window sets it and turns clicks on its minimise, close
 * and login buttons into signals. The style sheets are polished in before the login caption is
 * fitted, so the caption is measured in its final font.
 */
#include "shell/TopWidget.h"

#include "shell/ShellResources.h"
#include "style/StyleSheetHelpers.h"
#include "profile/TextFitting.h"
#include "ui_TopWidget.h"

namespace {
const QPoint kWirelessIconPos(126, 8);
const QPoint kWiredIconPos(43, 11);
} // namespace

TopWidget::TopWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TopWidget>())
{
    initShellResources();
    ui->setupUi(this);
    // The caption is fitted in the font its style sheet gives.
    ensurePolished();
    setPushButtonText(ui->LoginButton, tr("登录") + QLatin1Char('/') + tr("注册"), 1.0);
}

TopWidget::~TopWidget() = default;

void TopWidget::setBatteryPower(int percent)
{
    // 0 leaves the label empty: 80 shows "80%", 0 shows nothing, yet the battery style sheet is
    // still taken for 0.
    ui->BatteryLabel->setText(percent == 0 ? QString() : QString::number(percent) + QLatin1Char('%'));
    ui->BattaryButton->setStyleSheet(getBatteryStyleSheet(percent));
}

void TopWidget::setWireless(bool wireless)
{
    ui->BattaryButton->setVisible(wireless);
    ui->BatteryLabel->setVisible(wireless);
    ui->WiredWidget->setStyleSheet(wireless ? getWirelessIconStyleSheet() : getWiredIconStyleSheet());
    ui->WiredWidget->move(wireless ? kWirelessIconPos : kWiredIconPos);
}

void TopWidget::setLoginName(bool loggedIn, const QString &name)
{
    ui->NameLabel->setVisible(loggedIn);
    ui->LoginButton->setVisible(!loggedIn);
    // The name is set in either state; when logged out the label is hidden, so the name passed
    // then is never seen.
    ui->NameLabel->setText(name);
}

void TopWidget::on_minimumButton_clicked()
{
    emit sig_MinimalButtonClicked();
}

void TopWidget::on_quitButton_clicked()
{
    emit sig_QuitButtonClicked();
}

void TopWidget::on_LoginButton_clicked()
{
    emit sig_LoginButtonClicked();
}
