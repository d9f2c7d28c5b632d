#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the modal dialogs a test makes the program open, the way a user would: each
// expect() names the class the next modal dialog must have and what to do with it (type,
// click). The answer runs inside the dialog's own modal loop, once the dialog is up.
// A modal dialog that comes with no expectation left, or of another class, is written down
// in unexpected() and rejected, so a test never hangs on a dialog nobody answers.
class ModalDialogs : public QObject
{
public:
    ModalDialogs() { qApp->installEventFilter(this); }
    ~ModalDialogs() override { qApp->removeEventFilter(this); }
    ModalDialogs(const ModalDialogs &) = delete;
    ModalDialogs &operator=(const ModalDialogs &) = delete;

    template <class Dialog>
    void expect(std::function<void(Dialog *)> answer)
    {
        m_pending.append({[](QWidget *w) { return dynamic_cast<Dialog *>(w) != nullptr; },
                          [answer](QWidget *w) { answer(dynamic_cast<Dialog *>(w)); }});
    }

    bool allAnswered() const { return m_pending.isEmpty(); }
    // Class names of the dialogs that came up, in order.
    QStringList shown() const { return m_shown; }
    QStringList unexpected() const { return m_unexpected; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !window->isModal())
            return false;
        m_shown << QString::fromLatin1(window->metaObject()->className());
        QPointer<QWidget> target = window;
        if (!m_pending.isEmpty() && m_pending.first().matches(window)) {
            const auto answer = m_pending.takeFirst().answer;
            QTimer::singleShot(0, window, [answer, target] {
                if (target)
                    answer(target);
            });
        } else {
            m_unexpected << m_shown.last();
            QTimer::singleShot(0, window, [target] {
                if (auto *dialog = qobject_cast<QDialog *>(target.data()))
                    dialog->reject();
                else if (target)
                    target->close();
            });
        }
        return false;
    }

private:
    struct Expectation {
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> answer;
    };
    QList<Expectation> m_pending;
    QStringList m_shown;
    QStringList m_unexpected;
};
