/*
 * Shows the advice page for a password reset and sends the user back to code entry. setTexts fills
 * the two text boxes and the button label, and the button does nothing but ask for the verify
 * page.
 */
#include "cloud/UserForgetPasswordWarningWidget.h"

#include "cloud/UserDialogPage.h"
#include "ui_UserForgetPasswordWarningWidget.h"

UserForgetPasswordWarningWidget::UserForgetPasswordWarningWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserForgetPasswordWarningWidget)
{
    ui->setupUi(this);
}

UserForgetPasswordWarningWidget::~UserForgetPasswordWarningWidget() = default;

void UserForgetPasswordWarningWidget::setTexts(const QString &reasons, const QString &otherWays,
                                               const QString &lastStep)
{
    ui->textEdit->setText(reasons);
    ui->textEdit_2->setText(otherWays);
    ui->LastStepButton->setText(lastStep);
}

void UserForgetPasswordWarningWidget::on_LastStepButton_clicked()
{
    emit sig_ChangePage(UserVerifyPage);
}
