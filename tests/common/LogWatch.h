#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>


// Collects the program's diagnostic lines while it lives (they still reach the test log), so
// a test can wait for what the code reports it did: a reply handled, a request dropped.
class LogWatch
{
public:
    // Watches may nest; each sees the lines of its own lifetime.
    LogWatch()
        : m_outer(s_active)
    {
        s_active = this;
        if (!m_outer)
            m_previous = qInstallMessageHandler(&LogWatch::handle);
    }
    ~LogWatch()
    {
        s_active = m_outer;
        if (!m_outer)
            qInstallMessageHandler(m_previous);
    }
    LogWatch(const LogWatch &) = delete;
    LogWatch &operator=(const LogWatch &) = delete;

    // Number of lines that contain the text.
    int count(const QString &text) const
    {
        QMutexLocker lock(&m_lock);
        int n = 0;
        for (const QString &line : m_lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    bool contains(const QString &text) const { return count(text) > 0; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogWatch *outermost = nullptr;
        for (LogWatch *watch = s_active; watch; watch = watch->m_outer) {
            QMutexLocker lock(&watch->m_lock);
            watch->m_lines << message;
            outermost = watch;
        }
        if (outermost && outermost->m_previous)
            outermost->m_previous(type, context, message);
    }

    static inline LogWatch *s_active = nullptr;
    LogWatch *m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_lock;
    QStringList m_lines;
};
