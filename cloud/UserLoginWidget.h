/*
 * Declares the login page, which holds its request object and both fields as raw pointers to
 * children it creates. It talks to the dialog only through signals: page changes, closing, login
 * success and analytics events.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UserLoginWidget;
}
class LoginAccount;
class UserLineEidt;

// Login page of the account dialog: e-mail and password.
class UserLoginWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserLoginWidget(QWidget *parent = nullptr);
    ~UserLoginWidget() override;

    void setTexts(const QString &email, const QString &password, const QString &forgetPassword,
                  const QString &login, const QString &registerText);

signals:
    void sig_ChangePage(int position);
    void sig_CloseWidget();
    void sig_LoginSucced();
    void sig_SendOperationMessage(QString operation, QString result);
    // Carries the action and label of a UI event, matching the dialog's analytics slots.
    void sig_SendUIEventMessage(QString action, QString label);

public slots:
    // Connected to LoginAccount's reply, where code 0 means success.
    void slot_LoginMessage(int code, QString message);
    void slot_TextChange();

private slots:
    void on_LoginButton_clicked();
    void on_ForgetPasswordButton_clicked();
    void on_RegisterButton_clicked();

private:
    std::unique_ptr<Ui::UserLoginWidget> ui;
    LoginAccount *m_pLogin;
    UserLineEidt *m_pEmail;
    UserLineEidt *m_pPassword;
};
