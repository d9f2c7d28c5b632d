#pragma once

// What the benchmark programs share: quiet diagnostics and one line of figures per task.

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <functional>

// Debug lines would drown the figures; warnings and worse still reach stderr.
inline void quietBenchMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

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
