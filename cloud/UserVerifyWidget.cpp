/*
 * Runs the code-entry step of a password reset. The e-mail arrives beforehand through
 * slot_setEmail, a click sends it with the typed code to ValidatePassword, and the reply code
 * fills the message label. On code 0 the dialog is asked for the reset page and the e-mail and
 * code are handed on. Typing in the code field wipes the message.
 */
#include "cloud/UserVerifyWidget.h"

#include "cloud/PasswordRequests.h"
#include "cloud/UserDialogPage.h"
#include "cloud/UserLineEidt.h"
#include "profile/AnalyticsEvents.h"
#include "profile/ErrorCodeText.h"
#include "profile/TextFitting.h"
#include "ui_UserVerifyWidget.h"

UserVerifyWidget::UserVerifyWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserVerifyWidget)
{
    ui->setupUi(this);
    m_pCode = new UserLineEidt(this);
    m_pCode->setObjectName(QStringLiteral("VerifyCodeLineEdit"));
    m_pCode->move(36, 22);
    m_pValidate = new ValidatePassword(this);
    connect(m_pValidate, &ValidatePassword::sigValidateCodeRet, this, &UserVerifyWidget::slot_ValidatePasswordMessage);
    connect(m_pCode, &UserLineEidt::sig_TextChange, this, &UserVerifyWidget::slot_TextChange);
}

UserVerifyWidget::~UserVerifyWidget() = default;

void UserVerifyWidget::setTexts(const QString &code, const QString &send, const QString &seeNotice)
{
    setLineEditPlaceholderText(m_pCode, code);
    setPushButtonText(ui->SendButton, send, 1.0);
    setPushButtonText(ui->SeeNoticeDetialButton, seeNotice, 1.0);
}

// The value is kept until the next call; a send click uses the e-mail stored last, or an empty
// string if none was stored.
void UserVerifyWidget::slot_setEmail(QString Email)
{
    m_email = Email;
}

void UserVerifyWidget::on_SendButton_clicked()
{
    emit sig_SendUIEventMessage(QStringLiteral("验证验证码") + GA_Button, GA_User);
    // Only an empty code is caught here; anything else goes to the service as typed.
    if (m_pCode->text().isEmpty()) {
        setLabelText(ui->IdentifyMessageLabel, tr("验证码不能为空"));
        return;
    }
    m_pValidate->TkValidatePasswordJson(m_email, m_pCode->text());
}

void UserVerifyWidget::on_SeeNoticeDetialButton_clicked()
{
    emit sig_SendUIEventMessage(QStringLiteral("没有收到验证码") + GA_Button, GA_Normal);
    emit sig_ChangePage(ForgetPasswordWarningPage);
}

void UserVerifyWidget::slot_ValidatePasswordMessage(int code, QString message)
{
    Q_UNUSED(message)
    setLabelErrorCodeText(ui->IdentifyMessageLabel, code);
    if (code == 0) {
        emit sig_ChangePage(ResetPasswordPage);
        emit sig_SendOperationMessage(GA_Register, GA_Success);
        // The code is read from the field again after the reply, so it is the field's current text
        // that is passed on.
        emit sig_SendEmailAndVerifyCode(m_email, m_pCode->text());
    } else {
        emit sig_SendOperationMessage(GA_Register, GA_Failure);
    }
}

void UserVerifyWidget::slot_TextChange()
{
    setLabelText(ui->IdentifyMessageLabel, QString());
}
