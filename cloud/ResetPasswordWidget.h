/*
 * Declares the reset page: two password fields it creates itself, the e-mail and code it is given
 * before sending, and the request object whose result it shows. Page changes, closing, warnings
 * and analytics leave through signals.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class ResetPasswordWidget;
}
class NewPassword;
class UserLineEidt;

// Last page of a password reset: the new password twice.
class ResetPasswordWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ResetPasswordWidget(QWidget *parent = nullptr);
    ~ResetPasswordWidget() override;

    void setTexts(const QString &password, const QString &rePassword, const QString &send);

signals:
    void sig_ChangePage(int position);
    void sig_CloseWidget();
    void sig_ShowWarningDialog(int type);
    void sig_SendOperationMessage(QString operation, QString result);
    void sig_SendUIEventMessage(QString action, QString label);

public slots:
    void slot_SetEmailAndVerifyCode(QString email, QString verifyCode);
    void slot_ResetPasswordMessage(int code, QString message);
    void slot_TextChange();

private slots:
    void on_SendButton_clicked();

private:
    // Owned here, so the generated form is deleted with the widget; the pointer members below are
    // Qt children.
    std::unique_ptr<Ui::ResetPasswordWidget> ui;
    UserLineEidt *m_pPassword;
    UserLineEidt *m_pRePassword;
    QString m_email;
    QString m_verifyCode;
    NewPassword *m_pNewPassword;
};
