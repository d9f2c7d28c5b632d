// Preloaded into the program by the tests that run it (LD_PRELOAD): drives the program's own
// widgets on command, as a user would, and reports what the user would see. One command a line
// on standard input, carried out one after another; each answer is one line on standard error
// starting with "window driver: ".
//   click <object name>  waits until a widget of that name can be clicked (shown, enabled and
//                        not covered by another one, such as a warning's veil), answers
//                        "clicking <name>" and clicks its centre through the window system's
//                        mouse events, so that Qt finds the widget under the pointer the way it
//                        does for a real click;
//   choose <text>        the same for the entry of that text in a menu on screen (the tray's);
//   where                "window shown|hidden at <x>,<y> id <X window>" of the main window,
//                        its frame's top left;
//   tray                 "tray available|absent, icon shown|hidden at <x>,<y> <w>x<h>".

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QMainWindow>
#include <QMenu>
#include <QQueue>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kRetryMs = 50;

// The shown widget of that name a click at its centre would reach; nullptr while there is none.
QWidget *clickableWidget(const QString &name)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() != name || !widget->isVisible() || !widget->isEnabled())
            continue;
        QWidget *window = widget->window();
        if (!window->windowHandle())
            continue;
        QWidget *hit = window->childAt(widget->mapTo(window, widget->rect().center()));
        if (hit == widget || widget->isAncestorOf(hit))
            return widget;
    }
    return nullptr;
}

// A menu on screen with an enabled entry of that text; nullptr while there is none.
QMenu *menuWithEntry(const QString &text, QAction **entry)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(widget);
        if (!menu || !menu->isVisible() || !menu->windowHandle())
            continue;
        for (QAction *action : menu->actions()) {
            if (action->text() == text && action->isEnabled()) {
                *entry = action;
                return menu;
            }
        }
    }
    return nullptr;
}

QMainWindow *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<QMainWindow *>(widget))
            return window;
    }
    return nullptr;
}

void answer(const QString &text)
{
    std::fprintf(stderr, "window driver: %s\n", qPrintable(text));
}

class WindowDriver
{
public:
    WindowDriver()
    {
        m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
        QObject::connect(m_input, &QSocketNotifier::activated, qApp, [this] { readCommands(); });
        m_retry = new QTimer(qApp);
        m_retry->setInterval(kRetryMs);
        QObject::connect(m_retry, &QTimer::timeout, qApp, [this] { carryOut(); });
    }

private:
    void readCommands()
    {
        char chunk[256];
        const ssize_t length = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (length <= 0) {
            // The test closed its end: nothing more will come.
            m_input->setEnabled(false);
            return;
        }
        m_buffer.append(chunk, int(length));
        int end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end).trimmed();
            m_buffer.remove(0, end + 1);
            if (!line.isEmpty())
                m_pending.enqueue(QString::fromUtf8(line));
        }
        carryOut();
    }

    void carryOut()
    {
        while (!m_pending.isEmpty()) {
            if (!carryOut(m_pending.head())) {
                m_retry->start();
                return;
            }
        }
        m_retry->stop();
    }

    // False when the command must wait (nothing to click yet); the command stays first then.
    bool carryOut(const QString &command)
    {
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        const QString argument = command.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("click")) {
            QWidget *widget = clickableWidget(argument);
            if (!widget)
                return false;
            m_pending.dequeue();
            answer(QStringLiteral("clicking ") + argument);
            click(widget->window(), widget->mapTo(widget->window(), widget->rect().center()));
        } else if (verb == QLatin1String("choose")) {
            QAction *entry = nullptr;
            QMenu *menu = menuWithEntry(argument, &entry);
            if (!menu)
                return false;
            m_pending.dequeue();
            answer(QStringLiteral("choosing ") + argument);
            click(menu, menu->actionGeometry(entry).center());
        } else if (verb == QLatin1String("where")) {
            m_pending.dequeue();
            const QMainWindow *window = mainWindow();
            if (!window) {
                answer(QStringLiteral("window none"));
                return true;
            }
            const QPoint place = window->frameGeometry().topLeft();
            answer(QStringLiteral("window %1 at %2,%3 id 0x%4")
                       .arg(window->isVisible() ? "shown" : "hidden")
                       .arg(place.x())
                       .arg(place.y())
                       .arg(window->windowHandle() ? window->windowHandle()->winId() : 0, 0, 16));
        } else if (verb == QLatin1String("tray")) {
            m_pending.dequeue();
            const QMainWindow *window = mainWindow();
            const QSystemTrayIcon *icon = window ? window->findChild<QSystemTrayIcon *>() : nullptr;
            const QRect place = icon ? icon->geometry() : QRect();
            answer(QStringLiteral("tray %1, icon %2 at %3,%4 %5x%6")
                       .arg(QSystemTrayIcon::isSystemTrayAvailable() ? "available" : "absent")
                       .arg(icon && icon->isVisible() ? "shown" : "hidden")
                       .arg(place.x())
                       .arg(place.y())
                       .arg(place.width())
                       .arg(place.height()));
        } else {
            m_pending.dequeue();
            answer(QStringLiteral("unknown command ") + command);
        }
        return true;
    }

    static void click(QWidget *window, const QPoint &point)
    {
        // The click may open a dialog of its own and return only once that is closed.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }

    QSocketNotifier *m_input = nullptr;
    QTimer *m_retry = nullptr;
    QByteArray m_buffer;
    QQueue<QString> m_pending;
};

void startWindowDriver()
{
    // Once the program's event loop runs: the application object is still being made now.
    QMetaObject::invokeMethod(
        qApp, [] { static WindowDriver driver; }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWindowDriver)
