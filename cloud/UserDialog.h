#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class UserDialog;
}
class ForgetPasswordWidget;
class ResetPasswordWidget;
class UserForgetPasswordWarningWidget;
class UserLoginWidget;
class UserRegisterWidget;
class UserVerifyWidget;

// The modal account dialog: login, registration and the password reset by e-mailed code,
// one page each in a stack, over a dimmed copy of the main window's area.
class UserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UserDialog(QWidget *parent = nullptr);
    ~UserDialog() override;

    void setPageTexts();

signals:
    void sig_LoginSucced();
    void sig_ShowWarningDialog(int type);

public slots:
    void slot_ChangePage(int position);
    void sendOperationEventMessageToGA(QString action, QString label);
    void sendUIEventMessageToGA(QString action, QString label);

private slots:
    void on_CloseButton_clicked();
    void on_BackButton_clicked();

private:
    std::unique_ptr<Ui::UserDialog> ui;
    UserLoginWidget *m_pLogin;
    UserRegisterWidget *m_pRegister;
    UserVerifyWidget *m_pVerify;
    ForgetPasswordWidget *m_pForget;
    ResetPasswordWidget *m_pReset;
    UserForgetPasswordWarningWidget *m_pNotice;
};
