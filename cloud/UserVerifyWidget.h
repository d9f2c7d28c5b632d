/*
 * Declares the code-entry page, which keeps the e-mail to verify in m_email between slot_setEmail
 * and the click. It passes the e-mail and the accepted code on through sig_SendEmailAndVerifyCode.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UserVerifyWidget;
}
class UserLineEidt;
class ValidatePassword;

// Verification page of a password reset: the code e-mailed to the address of the previous step.
class UserVerifyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserVerifyWidget(QWidget *parent = nullptr);
    ~UserVerifyWidget() override;

    void setTexts(const QString &code, const QString &send, const QString &seeNotice);

signals:
    void sig_ChangePage(int position);
    void sig_SendOperationMessage(QString operation, QString result);
    void sig_SendUIEventMessage(QString action, QString label);
    // Emitted only after the service accepted the code, carrying the e-mail and code that the next
    // page needs.
    void sig_SendEmailAndVerifyCode(QString email, QString verifyCode);

public slots:
    void slot_setEmail(QString Email);
    void slot_ValidatePasswordMessage(int code, QString message);
    void slot_TextChange();

private slots:
    void on_SendButton_clicked();
    void on_SeeNoticeDetialButton_clicked();

private:
    std::unique_ptr<Ui::UserVerifyWidget> ui;
    UserLineEidt *m_pCode;
    QString m_email;
    ValidatePassword *m_pValidate;
};
