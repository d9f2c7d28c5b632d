#pragma once

#include <QLineEdit>

// The input field of the account pages and of the personal centre's password fields.
class UserLineEidt : public QLineEdit
{
    Q_OBJECT
public:
    explicit UserLineEidt(QWidget *parent = nullptr);

    // ASCII letters, digits, "-", "@", "_" and ".".
    void setEmailValidator();
    // ASCII letters and digits, shown while typed and hidden afterwards.
    void setPasswordValidator();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sig_TextChange();

private slots:
    void slot_TextChanged(const QString &text);
};
