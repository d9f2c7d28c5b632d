// Cold start of CorvoDriver to its window shown, and its resident memory once idle, with and
// without a virtual Corvo mouse. Each run is the built program copied into a fresh application
// folder, started headless with "-d"; the window is shown when the log says so.
//
//   bench_Startup [runs]    (default 5)

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString builtProgram()
{
    // bench/bin beside bin/ in the build folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/CorvoDriver");
}

QString logText(const QString &appDir)
{
    QString all;
    const QDir log(appDir + QStringLiteral("/Log"));
    for (const QString &name : log.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(log.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

long residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct Run {
    double shownMs = -1;
    long idleRssKb = -1;
    bool opened = false;
};

Run runOnce(const QString &devices, int idleMs)
{
    Run run;
    QTemporaryDir dir;
    const QString appDir = dir.path() + QStringLiteral("/app");
    QDir().mkpath(appDir + QStringLiteral("/system"));
    QDir().mkpath(dir.path() + QStringLiteral("/tmp"));
    if (!QFile::copy(builtProgram(), appDir + QStringLiteral("/CorvoDriver")))
        return run;
    {
        // Nothing leaves the machine.
        QSettings service(appDir + QStringLiteral("/system/service.ini"), QSettings::IniFormat);
        service.setValue(QStringLiteral("Service/cloudBaseUrl"), QStringLiteral("http://127.0.0.1:9"));
        service.setValue(QStringLiteral("Service/analyticsCollectUrl"), QStringLiteral("http://127.0.0.1:9/c"));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), dir.path() + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("CORVO_VIRTUAL_DEVICES"), devices);
    env.insert(QStringLiteral("CORVO_PROCESS_SCOPE"), QString::number(QCoreApplication::applicationPid()));
    QProcess process;
    process.setProcessEnvironment(env);

    QElapsedTimer clock;
    clock.start();
    process.start(appDir + QStringLiteral("/CorvoDriver"), {QStringLiteral("-d")});
    if (!process.waitForStarted(10000))
        return run;
    while (clock.elapsed() < 30000) {
        if (logText(appDir).contains(QStringLiteral(": window shown"))) {
            run.shownMs = clock.nsecsElapsed() / 1e6;
            break;
        }
        QThread::usleep(500);
    }
    // Idle: workers started, first scans and the opening (with a mouse) done.
    QThread::msleep(idleMs);
    run.idleRssKb = residentKb(process.processId());
    run.opened = logText(appDir).contains(QStringLiteral("slot_OpenDeviceResult true"));
    process.kill();
    process.waitForFinished(10000);
    return run;
}

void report(const char *what, const QString &devices, int runs)
{
    std::vector<double> shown;
    std::vector<long> rss;
    int opened = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(devices, 3000);
        if (run.shownMs < 0) {
            std::printf("%-36s run %d: the window was not shown\n", what, i + 1);
            continue;
        }
        shown.push_back(run.shownMs);
        rss.push_back(run.idleRssKb);
        opened += run.opened ? 1 : 0;
    }
    if (shown.empty())
        return;
    std::sort(shown.begin(), shown.end());
    std::sort(rss.begin(), rss.end());
    std::printf("%-36s %2zu runs  window shown: median %7.1f ms, best %7.1f ms  idle RSS: median %6.1f MB"
                "  mouse opened in %d\n",
                what, shown.size(), shown[shown.size() / 2], shown.front(), rss[rss.size() / 2] / 1024.0, opened);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    if (!QFileInfo::exists(builtProgram())) {
        std::fprintf(stderr, "no CorvoDriver at %s\n", qPrintable(builtProgram()));
        return 1;
    }
    report("no mouse", QStringLiteral("none"), runs);
    report("virtual Corvo mouse (plover)", QStringLiteral("plover"), runs);
    return 0;
}
