/*
 * Runs the login page. The constructor places two input fields over the form and wires the
 * LoginAccount request object, a click sends the e-mail and password, and the reply's code fills
 * the message label. A zero code closes the page, reports success and sends an analytics event,
 * while any other code only records a failure. Typing in the e-mail field wipes the message again.
 */
#include "cloud/UserLoginWidget.h"

#include "cloud/LoginAccount.h"
#include "cloud/UserDialogPage.h"
#include "cloud/UserLineEidt.h"
#include "profile/AnalyticsEvents.h"
#include "profile/ErrorCodeText.h"
#include "profile/TextFitting.h"
#include "ui_UserLoginWidget.h"

UserLoginWidget::UserLoginWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserLoginWidget)
{
    ui->setupUi(this);
    // The request object and both fields are children of the page, so Qt deletes them with it,
    // while the form's own widgets belong to ui.
    m_pLogin = new LoginAccount(this);
    m_pEmail = new UserLineEidt(this);
    m_pEmail->setObjectName(QStringLiteral("EmailLineEdit"));
    m_pEmail->move(36, 23);
    m_pEmail->setEmailValidator();
    m_pPassword = new UserLineEidt(this);
    m_pPassword->setObjectName(QStringLiteral("PasswordLineEdit"));
    m_pPassword->move(36, 70);
    m_pPassword->setPasswordValidator();
    connect(m_pLogin, &LoginAccount::sigLoginRet, this, &UserLoginWidget::slot_LoginMessage);
    // Only a changed e-mail clears the message: the password field keeps it.
    connect(m_pEmail, &UserLineEidt::sig_TextChange, this, &UserLoginWidget::slot_TextChange);
}

UserLoginWidget::~UserLoginWidget() = default;

void UserLoginWidget::setTexts(const QString &email, const QString &password, const QString &forgetPassword,
                               const QString &login, const QString &registerText)
{
    setLineEditPlaceholderText(m_pEmail, email);
    setLineEditPlaceholderText(m_pPassword, password);
    setPushButtonText(ui->ForgetPasswordButton, forgetPassword, 1.2);
    setPushButtonText(ui->LoginButton, login, 1.2);
    setPushButtonText(ui->RegisterButton, registerText, 1.2);
}

void UserLoginWidget::on_LoginButton_clicked()
{
    emit sig_SendUIEventMessage(tr("登录") + GA_Button, GA_User);
    // Empty fields go out as they are; the service's answer is shown.
    m_pLogin->TkPostLoginJson(m_pEmail->text(), m_pPassword->text());
}

void UserLoginWidget::on_ForgetPasswordButton_clicked()
{
    emit sig_SendUIEventMessage(tr("忘记密码") + GA_Button, GA_Normal);
    emit sig_ChangePage(ForgetPasswordPage);
}

void UserLoginWidget::on_RegisterButton_clicked()
{
    emit sig_SendUIEventMessage(tr("注册") + GA_Button, GA_Normal);
    emit sig_ChangePage(RegisterPage);
}

// The reply's message is ignored: the label text is derived from the code alone by
// setLabelErrorCodeText.
void UserLoginWidget::slot_LoginMessage(int code, QString message)
{
    Q_UNUSED(message)
    setLabelErrorCodeText(ui->LoginMessageLabel, code);
    // sig_CloseWidget is emitted before sig_LoginSucced, so listeners to the success signal
    // already see the page asked to close.
    if (code == 0) {
        emit sig_CloseWidget();
        emit sig_LoginSucced();
        emit sig_SendOperationMessage(GA_Login, GA_Success);
    } else {
        emit sig_SendOperationMessage(GA_Login, GA_Failure);
    }
}

void UserLoginWidget::slot_TextChange()
{
    setLabelText(ui->LoginMessageLabel, QString());
}
