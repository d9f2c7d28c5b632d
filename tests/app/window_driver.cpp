// Preloaded into the program by the exit test (LD_PRELOAD): clicks the program's own widgets
// on command, as a user's mouse would. Each line "click <object name>" on standard input waits
// until a widget of that name can be clicked (shown, enabled and not covered by another one,
// such as a warning's veil), writes "window driver: clicking <name>" to standard error and
// clicks its centre through the window system's mouse events, so that Qt finds the widget under
// the pointer the way it does for a real click. Commands are carried out one after another.

#include <QApplication>
#include <QByteArray>
#include <QQueue>
#include <QSocketNotifier>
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
            if (line.startsWith("click "))
                m_pending.enqueue(QString::fromUtf8(line.mid(6).trimmed()));
            else if (!line.isEmpty())
                std::fprintf(stderr, "window driver: unknown command %s\n", line.constData());
        }
        carryOut();
    }

    void carryOut()
    {
        while (!m_pending.isEmpty()) {
            QWidget *widget = clickableWidget(m_pending.head());
            if (!widget) {
                m_retry->start();
                return;
            }
            const QString name = m_pending.dequeue();
            std::fprintf(stderr, "window driver: clicking %s\n", qPrintable(name));
            QWidget *window = widget->window();
            // The click may open a dialog of its own and return only once that is closed.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              widget->mapTo(window, widget->rect().center()));
        }
        m_retry->stop();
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
