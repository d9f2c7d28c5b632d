#pragma once

#include "shell/WarningDialog.h"
#include "app/support/UpdateMouseDialog.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Watches a window for the warning dialogs it runs modally, notes each one's number, and
// answers it the way a user would (closes it, or clicks one of its buttons), so that a test
// can go on past the dialog's own event loop. Firmware update dialogs are noted with their
// model and closed, unless the test lets them run.
class WarningWatcher : public QObject
{
public:
    using Answer = std::function<void(WarningDialog *)>;

    static void close(WarningDialog *dialog) { dialog->close(); }
    static Answer click(const char *buttonName)
    {
        return [buttonName](WarningDialog *dialog) {
            if (auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(buttonName)))
                button->click();
            else
                dialog->close();
        };
    }

    enum class UpdateDialogs { Close, LetRun };

    explicit WarningWatcher(QWidget *window, Answer answer = &WarningWatcher::close,
                            UpdateDialogs updates = UpdateDialogs::Close)
        : m_window(window), m_answer(std::move(answer)), m_updates(updates)
    {
        connect(&m_timer, &QTimer::timeout, this, &WarningWatcher::look);
        m_timer.start(20);
    }

    // Numbers of the dialogs seen so far, in order.
    QList<int> seen() const { return m_seen; }
    // Models of the firmware update dialogs seen so far.
    QList<int> updateDialogs() const { return m_updateDialogs; }

private:
    void look()
    {
        if (!m_window)
            return;
        for (WarningDialog *dialog : m_window->findChildren<WarningDialog *>()) {
            if (!dialog->isVisible() || isHandled(dialog))
                continue;
            m_handled << dialog;
            m_seen << dialog->warningType();
            m_answer(dialog);
        }
        for (UpdateMouseDialog *dialog : m_window->findChildren<UpdateMouseDialog *>()) {
            if (!dialog->isVisible() || m_handledUpdates.contains(dialog))
                continue;
            m_handledUpdates << dialog;
            m_updateDialogs << dialog->mouseType();
            if (m_updates == UpdateDialogs::Close)
                dialog->close();
        }
    }
    bool isHandled(WarningDialog *dialog) const
    {
        // A dialog destroyed leaves a null entry, so a new one at the same address is new.
        for (const QPointer<WarningDialog> &handled : m_handled) {
            if (handled.data() == dialog)
                return true;
        }
        return false;
    }

    QPointer<QWidget> m_window;
    Answer m_answer;
    UpdateDialogs m_updates;
    QTimer m_timer;
    QList<QPointer<WarningDialog>> m_handled;
    QList<int> m_seen;
    QList<QPointer<UpdateMouseDialog>> m_handledUpdates;
    QList<int> m_updateDialogs;
};
