/*
 * Declares a widget built from the designer form held in ui, with a UserLineEidt and a FindPasswd
 * held by pointer; it talks outward only through its four signals and takes answers through
 * slot_FindPasswordMessage as a code and a message.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class ForgetPasswordWidget;
}
class FindPasswd;
class UserLineEidt;

// First page of a password reset: the e-mail address the code is sent to.
class ForgetPasswordWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ForgetPasswordWidget(QWidget *parent = nullptr);
    // Declared out of line so unique_ptr deletes Ui::ForgetPasswordWidget where that type is
    // complete, not in this header where it is only forward-declared.
    ~ForgetPasswordWidget() override;

    void setTexts(const QString &email, const QString &send, const QString &warning);

signals:
    void sig_ChangePage(int position);
    void sig_Email(QString email);
    void sig_SendOperationMessage(QString operation, QString result);
    void sig_SendUIEventMessage(QString action, QString label);

public slots:
    void slot_FindPasswordMessage(int code, QString message);
    void slot_TextChange();

private slots:
    void on_SendButton_clicked();

private:
    std::unique_ptr<Ui::ForgetPasswordWidget> ui;
    UserLineEidt *m_pEmail;
    FindPasswd *m_pFind;
};
