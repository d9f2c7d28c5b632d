/*
 * Sets up one account-page input field with a fixed style and size, centred text, no input method,
 * no context menu and focus taken only by a click. The page picks the validator afterwards, and
 * each text change is forwarded as a signal without the text.
 */
#include "cloud/UserLineEidt.h"

#include "style/StyleSheetHelpers.h"

#include <QDebug>
#include <QEvent>
#include <QRegExp>
#include <QRegExpValidator>

UserLineEidt::UserLineEidt(QWidget *parent)
    : QLineEdit(parent)
{
    setStyleSheet(getUserLineEditStyleSheet());
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(356, 34);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QLineEdit::textChanged, this, &UserLineEidt::slot_TextChanged);
    installEventFilter(this);
}

void UserLineEidt::setEmailValidator()
{
    setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9-Z@_.]+$")), this));
}

void UserLineEidt::setPasswordValidator()
{
    setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]+$")), this));
    setEchoMode(QLineEdit::PasswordEchoOnEdit);
}

// The field is installed as its own filter in the constructor. On losing focus it drops focus
// explicitly, then leaves the event to the base filter's decision.
bool UserLineEidt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        clearFocus();
        qDebug() << "sing sing sing" << watched;
    }
    return QLineEdit::eventFilter(watched, event);
}

void UserLineEidt::slot_TextChanged(const QString &)
{
    emit sig_TextChange();
}
