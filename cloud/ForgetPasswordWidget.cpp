/*
 * Runs the forgotten-password request form. The typed e-mail goes to a FindPasswd object owned by
 * the widget, and its answer picks the next account-dialog page through sig_ChangePage. The caller
 * supplies the texts through setTexts, and each edit of the e-mail clears the message label.
 */
#include "cloud/ForgetPasswordWidget.h"

#include "cloud/PasswordRequests.h"
#include "cloud/UserDialogPage.h"
#include "cloud/UserLineEidt.h"
#include "profile/AnalyticsEvents.h"
#include "profile/ErrorCodeText.h"
#include "profile/TextFitting.h"
#include "ui_ForgetPasswordWidget.h"

namespace {
// This answer lets the reset go on with the e-mail and code the reset page already holds.
constexpr int ResetWithHeldCode = 20004;
} // namespace

ForgetPasswordWidget::ForgetPasswordWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ForgetPasswordWidget)
{
    ui->setupUi(this);
    m_pEmail = new UserLineEidt(this);
    m_pEmail->setObjectName(QStringLiteral("EmailLineEdit"));
    m_pEmail->move(36, 22);
    m_pEmail->setEmailValidator();
    m_pFind = new FindPasswd(this);
    connect(m_pFind, &FindPasswd::sigFindPwdRet, this, &ForgetPasswordWidget::slot_FindPasswordMessage);
    connect(m_pEmail, &UserLineEidt::sig_TextChange, this, &ForgetPasswordWidget::slot_TextChange);
}

ForgetPasswordWidget::~ForgetPasswordWidget() = default;

void ForgetPasswordWidget::setTexts(const QString &email, const QString &send, const QString &warning)
{
    setLineEditPlaceholderText(m_pEmail, email);
    setPushButtonText(ui->SendButton, send, 1.0);
    setLabelText(ui->WarningLabel, warning);
}

void ForgetPasswordWidget::on_SendButton_clicked()
{
    emit sig_SendUIEventMessage(QStringLiteral("发送邮箱") + GA_Button, GA_User);
    // Only emptiness is checked here before the request is sent.
    if (m_pEmail->text().isEmpty()) {
        setLabelText(ui->ForgetPasswordMessageLabel, tr("请输入邮箱地址"));
        return;
    }
    setLabelText(ui->ForgetPasswordMessageLabel, tr("邮件发送中"));
    m_pFind->TkFindPasswdJson(m_pEmail->text());
}

void ForgetPasswordWidget::slot_FindPasswordMessage(int code, QString message)
{
    Q_UNUSED(message)
    setLabelErrorCodeText(ui->ForgetPasswordMessageLabel, code);
    // The label takes the error-code text for every answer, success included. Code 0 moves to the
    // verification page and passes the e-mail on; ResetWithHeldCode goes straight to the reset
    // page, and both it and any other code count as a failure in analytics.
    if (code == 0) {
        emit sig_ChangePage(UserVerifyPage);
        emit sig_SendOperationMessage(GA_Register, GA_Success);
        emit sig_Email(m_pEmail->text());
    } else if (code == ResetWithHeldCode) {
        emit sig_ChangePage(ResetPasswordPage);
        emit sig_SendOperationMessage(GA_Register, GA_Failure);
    } else {
        emit sig_SendOperationMessage(GA_Register, GA_Failure);
    }
}

void ForgetPasswordWidget::slot_TextChange()
{
    setLabelText(ui->ForgetPasswordMessageLabel, QString());
}
