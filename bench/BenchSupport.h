#pragma once

// What the benchmark programs share: quiet diagnostics and one line of figures per task.

#include "platform/AppDir.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <functional>

// Debug lines would drown the figures; warnings and worse still reach stderr.
inline void quietBenchMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Benches with widgets draw on Qt's offscreen platform unless the caller chose one. Before the
// application object.
inline void drawOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Where a bench's files go: a temporary application folder, given up and removed when the
// bench ends.
class BenchAppDir
{
public:
    BenchAppDir()
    {
        if (m_dir.isValid())
            AppDir::setPathForTesting(m_dir.path());
    }
    ~BenchAppDir() { AppDir::setPathForTesting(QString()); }
    BenchAppDir(const BenchAppDir &) = delete;
    BenchAppDir &operator=(const BenchAppDir &) = delete;
    bool isValid() const { return m_dir.isValid(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Runs `work` `rounds` times and prints the time of one round and of all.
inline void reportBench(const char *what, int rounds, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        work();
    const double totalMs = timer.nsecsElapsed() / 1e6;
    std::printf("%-52s %6d x  %9.3f ms each  %9.1f ms total\n", what, rounds, totalMs / rounds,
                totalMs);
}
