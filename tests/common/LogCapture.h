#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Records every message while it lives (and shows none), so a test can read what was logged.
class LogCapture
{
public:
    LogCapture()
    {
        QMutexLocker locker(&mutex());
        entries().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The lines of one logging category, in order.
    QStringList lines(const char *category) const
    {
        QMutexLocker locker(&mutex());
        QStringList list;
        for (const auto &entry : qAsConst(entries())) {
            if (entry.first == QLatin1String(category))
                list << entry.second;
        }
        return list;
    }
    // The lines of any category that contain `text`.
    QStringList matching(const QString &text) const
    {
        QMutexLocker locker(&mutex());
        QStringList list;
        for (const auto &entry : qAsConst(entries())) {
            if (entry.second.contains(text))
                list << entry.second;
        }
        return list;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        QMutexLocker locker(&mutex());
        entries().append({QString::fromLatin1(context.category ? context.category : "default"), message});
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QVector<QPair<QString, QString>> &entries()
    {
        static QVector<QPair<QString, QString>> captured;
        return captured;
    }

    QtMessageHandler m_previous = nullptr;
};
