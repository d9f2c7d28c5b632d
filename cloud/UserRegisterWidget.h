/*
 * Declares the registration page, whose four fields and request object are children it creates.
 * Its signals carry page changes, closing, the warning-dialog request and analytics events to the
 * dialog.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UserRegisterWidget;
}
class RegisterAccount;
class UserLineEidt;

// Registration page of the account dialog: name, e-mail and the password twice.
class UserRegisterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserRegisterWidget(QWidget *parent = nullptr);
    ~UserRegisterWidget() override;

    // Longest name accepted, in characters.
    static constexpr int MaxNameLength = 7;

    void setTexts(const QString &name, const QString &email, const QString &password, const QString &rePassword,
                  const QString &login, const QString &registerText);

signals:
    void sig_ChangePage(int position);
    void sig_CloseWidget();
    void sig_SendOperationMessage(QString operation, QString result);
    void sig_SendUIEventMessage(QString action, QString label);
    // Emitted after a successful registration, with a type number that the receiver interprets.
    void sig_ShowWarningDialog(int type);

public slots:
    void slot_RegisterMessage(int code, QString message);
    void slot_TextChange();

private slots:
    void on_RegisterButton_clicked();
    void on_LoginButton_clicked();

private:
    std::unique_ptr<Ui::UserRegisterWidget> ui;
    RegisterAccount *m_pRegister;
    UserLineEidt *m_pName;
    UserLineEidt *m_pEmail;
    UserLineEidt *m_pPassword;
    UserLineEidt *m_pRePassword;
};
