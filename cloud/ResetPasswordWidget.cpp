/*
 * Last step of a reset. The page has two password fields built in code and a button that checks
 * them with newPasswordProblem. If they pass, it sends the new password with the e-mail and
 * verification code handed over earlier through slot_SetEmailAndVerifyCode. A single label shows
 * either the local problem or the text chosen for the service's code, and typing in either field
 * clears that label.
 */
#include "cloud/ResetPasswordWidget.h"

#include "cloud/PasswordRequests.h"
#include "cloud/PasswordRules.h"
#include "cloud/UserLineEidt.h"
#include "profile/AnalyticsEvents.h"
#include "profile/ErrorCodeText.h"
#include "profile/TextFitting.h"
#include "ui_ResetPasswordWidget.h"

ResetPasswordWidget::ResetPasswordWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ResetPasswordWidget)
{
    ui->setupUi(this);
    // The fields are placed by hand 50 px apart, at (36, 22) and (36, 72), rather than by the
    // form.
    m_pPassword = new UserLineEidt(this);
    m_pPassword->setObjectName(QStringLiteral("PasswordLineEdit"));
    m_pPassword->move(36, 22);
    m_pPassword->setPasswordValidator();
    m_pRePassword = new UserLineEidt(this);
    m_pRePassword->setObjectName(QStringLiteral("RePasswordLineEdit"));
    m_pRePassword->move(36, 72);
    m_pRePassword->setPasswordValidator();
    m_pNewPassword = new NewPassword(this);
    connect(m_pNewPassword, &NewPassword::sigAlterPwdRet, this, &ResetPasswordWidget::slot_ResetPasswordMessage);
    connect(m_pPassword, &UserLineEidt::sig_TextChange, this, &ResetPasswordWidget::slot_TextChange);
    connect(m_pRePassword, &UserLineEidt::sig_TextChange, this, &ResetPasswordWidget::slot_TextChange);
}

ResetPasswordWidget::~ResetPasswordWidget() = default;

void ResetPasswordWidget::setTexts(const QString &password, const QString &rePassword, const QString &send)
{
    setLineEditPlaceholderText(m_pPassword, password);
    setLineEditPlaceholderText(m_pRePassword, rePassword);
    setPushButtonText(ui->SendButton, send, 1.0);
}

void ResetPasswordWidget::slot_SetEmailAndVerifyCode(QString email, QString verifyCode)
{
    m_email = email;
    m_verifyCode = verifyCode;
}

void ResetPasswordWidget::on_SendButton_clicked()
{
    // The click is reported to analytics before validation, so refused attempts are counted too.
    emit sig_SendUIEventMessage(QStringLiteral("重置密码") + GA_Button, GA_User);
    // The class name is the translation context, so the rule texts are looked up under this page.
    const QString problem = newPasswordProblem(staticMetaObject.className(), m_pPassword->text(), m_pRePassword->text());
    if (!problem.isEmpty()) {
        setLabelText(ui->ResetPasswordMessageLabel, problem);
        return;
    }
    m_pNewPassword->TkNewPasswordJson(m_email, m_verifyCode, m_pPassword->text());
}

void ResetPasswordWidget::slot_ResetPasswordMessage(int code, QString message)
{
    // The service's text is not shown; setLabelErrorCodeText picks the label text from the code
    // alone.
    Q_UNUSED(message)
    setLabelErrorCodeText(ui->ResetPasswordMessageLabel, code);
    // On success the page closes, asks for warning dialog 46 and reports success; any other code
    // reports failure and keeps the page open.
    if (code == 0) {
        emit sig_CloseWidget();
        emit sig_ShowWarningDialog(46);
        emit sig_SendOperationMessage(GA_VerifyFindPassword, GA_Success);
    } else {
        emit sig_SendOperationMessage(GA_VerifyFindPassword, GA_Failure);
    }
}

void ResetPasswordWidget::slot_TextChange()
{
    setLabelText(ui->ResetPasswordMessageLabel, QString());
}
