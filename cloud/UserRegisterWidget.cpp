/*
 * Runs the registration page. makeField places four input fields, a click is checked locally
 * before RegisterAccount posts the form, and the reply code fills the message label. A local
 * problem is shown without any request being sent. A zero reply code closes the page, asks for the
 * warning dialog and reports success, and an edit in any field wipes the message.
 */
#include "cloud/UserRegisterWidget.h"

#include "cloud/PasswordRules.h"
#include "cloud/RegisterAccount.h"
#include "cloud/UserDialogPage.h"
#include "cloud/UserLineEidt.h"
#include "profile/AnalyticsEvents.h"
#include "profile/ErrorCodeText.h"
#include "profile/TextFitting.h"
#include "ui_UserRegisterWidget.h"

namespace {

// Creates a field as a child of the page at the shared x of 36; callers space the fields 48 pixels
// apart in y.
UserLineEidt *makeField(QWidget *page, const char *name, int y)
{
    auto *field = new UserLineEidt(page);
    field->setObjectName(QLatin1String(name));
    field->move(36, y);
    return field;
}

} // namespace

UserRegisterWidget::UserRegisterWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserRegisterWidget)
{
    ui->setupUi(this);
    m_pRegister = new RegisterAccount(this);
    m_pName = makeField(this, "NameLineEdit", 22);
    m_pName->setAttribute(Qt::WA_InputMethodEnabled, true); // names may be typed in any script
    m_pEmail = makeField(this, "EmailLineEdit", 70);
    m_pEmail->setEmailValidator();
    m_pPassword = makeField(this, "PasswordLineEdit", 118);
    m_pPassword->setPasswordValidator();
    m_pRePassword = makeField(this, "RePasswordLineEdit", 166);
    m_pRePassword->setPasswordValidator();
    connect(m_pRegister, &RegisterAccount::sigRegisterRet, this, &UserRegisterWidget::slot_RegisterMessage);
    // Unlike on the login page, a change in any of the four fields clears the message.
    for (UserLineEidt *field : {m_pName, m_pEmail, m_pPassword, m_pRePassword})
        connect(field, &UserLineEidt::sig_TextChange, this, &UserRegisterWidget::slot_TextChange);
}

UserRegisterWidget::~UserRegisterWidget() = default;

void UserRegisterWidget::setTexts(const QString &name, const QString &email, const QString &password,
                                  const QString &rePassword, const QString &login, const QString &registerText)
{
    setLineEditPlaceholderText(m_pName, name);
    setLineEditPlaceholderText(m_pEmail, email);
    setLineEditPlaceholderText(m_pPassword, password);
    setLineEditPlaceholderText(m_pRePassword, rePassword);
    setPushButtonText(ui->LoginButton, login, 1.0);
    setPushButtonText(ui->RegisterButton, registerText, 1.0);
}

void UserRegisterWidget::on_RegisterButton_clicked()
{
    const QString name = m_pName->text();
    const QString email = m_pEmail->text();
    const QString password = m_pPassword->text();
    const QString rePassword = m_pRePassword->text();
    // The order of the checks decides which text a user sees first.
    QString problem = newPasswordProblem(staticMetaObject.className(), password, rePassword);
    // This runs only when newPasswordProblem returned an empty string; any empty field then gives
    // the empty-input text.
    if (problem.isEmpty() && (email.isEmpty() || name.isEmpty() || password.isEmpty() || rePassword.isEmpty()))
        problem = tr("输入不能为空");
    // Example: with every field filled and the passwords accepted, an 8-character name gives 8 >
    // MaxNameLength (7) and the too-long text, while 7 characters pass.
    if (problem.isEmpty() && name.size() > MaxNameLength)
        problem = tr("您注册的名字过长,请修改");
    if (!problem.isEmpty()) {
        setLabelText(ui->RegisterMessageLabel, problem);
        return;
    }
    // Both password entries are sent, not just one.
    m_pRegister->TkPostRegisiterJson(name, email, password, rePassword);
}

void UserRegisterWidget::on_LoginButton_clicked()
{
    emit sig_ChangePage(LoginPage);
}

void UserRegisterWidget::slot_RegisterMessage(int code, QString message)
{
    Q_UNUSED(message)
    setLabelErrorCodeText(ui->RegisterMessageLabel, code);
    // On success the page closes before the warning dialog is requested.
    if (code == 0) {
        emit sig_CloseWidget();
        emit sig_ShowWarningDialog(45);
        emit sig_SendOperationMessage(GA_Register, GA_Success);
    } else {
        emit sig_SendOperationMessage(GA_Register, GA_Failure);
    }
}

void UserRegisterWidget::slot_TextChange()
{
    setLabelText(ui->RegisterMessageLabel, QString());
}
