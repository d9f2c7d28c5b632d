// Cold start of CorvoDriver as a new user meets it, beside Piper (Debian's GTK mouse
// configuration program) when /usr/bin/piper is there:
//  - exec to the window mapped and painted under a real X server: an Xvfb of its own, the xcb
//    platform, no window manager. Mapped is the X server's MapNotify of the top-level window;
//    painted is the first moment at least half of the window's middle row is drawn (the root is
//    black, an unpainted window reads black);
//  - resident memory once idle, with and without a virtual mouse;
//  - CPU time over 60 s of idling with a virtual mouse plugged and the window open.
// Each CorvoDriver run is the built program copied into a fresh application folder with a fresh
// home. Without Xvfb (or the xcb headers at build time) the figures are taken on the offscreen
// platform, where "window shown" in the log stands for the window.
//
//   bench_Startup [paired runs] [idle seconds]    (default 11 and 60)

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <time.h>
#include <unistd.h>

#ifdef CORVO_BENCH_XCB
#include <poll.h>
#include <xcb/xcb.h>
#endif

namespace {

constexpr double kMemoryTargetMb = 60.0;
constexpr double kIdleCpuTargetPercent = 0.1;
// Without Piper to compare with: half of what it took on the machine the target was set on.
constexpr double kAbsoluteStartTargetMs = 300.0;
// Memory once the start has settled: a plugged mouse opened, its pages filled, the heap trimmed.
constexpr int kIdleBeforeMemoryMs = 8000;
const char kPiper[] = "/usr/bin/piper";

QString builtProgram()
{
    // bench/bin beside bin/ in the build folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/CorvoDriver");
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024.0;
    }
    return -1;
}

// CPU time of the whole process, its ended threads included, in seconds. Read from the process's
// CPU clock, exact to the nanosecond: /proc's user and system times come in 10 ms ticks, each
// truncated, which is off by up to 0.07 % of a core over 30 s, close to the figure measured.
double cpuSeconds(qint64 pid)
{
    clockid_t clock;
    timespec time{};
    if (clock_getcpuclockid(pid_t(pid), &clock) != 0 || clock_gettime(clock, &time) != 0)
        return -1;
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// A program started as a new user would start it: for CorvoDriver a fresh application folder
// whose service addresses point at a closed local port (over https, as the program's own), for
// both a fresh home.
class Subject
{
public:
    enum Kind { Corvo, Piper };

    Subject(Kind kind, const QString &devices, const QString &display)
    {
        const QString home = m_dir.path() + QStringLiteral("/home");
        QDir().mkpath(home);
        QDir().mkpath(m_dir.path() + QStringLiteral("/tmp"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("TMPDIR"), m_dir.path() + QStringLiteral("/tmp"));
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("DISPLAY"), display);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        if (kind == Piper) {
            m_program = QString::fromLatin1(kPiper);
        } else {
            m_appDir = m_dir.path() + QStringLiteral("/app");
            QDir().mkpath(m_appDir + QStringLiteral("/system"));
            m_program = m_appDir + QStringLiteral("/CorvoDriver");
            m_arguments << QStringLiteral("-d");
            if (!QFile::copy(builtProgram(), m_program))
                m_program.clear();
            QSettings service(m_appDir + QStringLiteral("/system/service.ini"), QSettings::IniFormat);
            // Over https like the program's own addresses: its first requests load the TLS
            // library, some 4.5 MB of a user's idle memory.
            service.setValue(QStringLiteral("Service/cloudBaseUrl"), QStringLiteral("https://127.0.0.1:9"));
            service.setValue(QStringLiteral("Service/analyticsCollectUrl"), QStringLiteral("https://127.0.0.1:9/c"));
            env.insert(QStringLiteral("CORVO_VIRTUAL_DEVICES"), devices);
            // The restarter search ends only this bench's children.
            env.insert(QStringLiteral("CORVO_PROCESS_SCOPE"), QString::number(QCoreApplication::applicationPid()));
        }
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_dir.path());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
    }
    ~Subject()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool start()
    {
        if (m_program.isEmpty())
            return false;
        m_clock.start();
        m_process.start(m_program, m_arguments);
        return m_process.waitForStarted(10000);
    }
    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    QString log() const { return logText(m_appDir); }

private:
    QTemporaryDir m_dir;
    QString m_appDir;
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    QElapsedTimer m_clock;
};

#ifdef CORVO_BENCH_XCB

// An Xvfb of our own on a free display, torn down with the bench.
class XServer
{
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        for (int n = 90; n < 140 && m_display.isEmpty(); ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
                || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_process.setStandardOutputFile(QProcess::nullDevice());
            m_process.setStandardErrorFile(QProcess::nullDevice());
            m_process.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                   QStringLiteral("1600x1000x24"), QStringLiteral("-br"),
                                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_process.waitForStarted(5000))
                return false;
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 10000 && m_process.state() == QProcess::Running) {
                if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    m_display = QStringLiteral(":%1").arg(n);
                    break;
                }
                QThread::msleep(20);
            }
        }
        return !m_display.isEmpty();
    }
    ~XServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

// Watches the X server for the first top-level window of a started program: when it is mapped,
// and when it is painted.
class XWatch
{
public:
    explicit XWatch(const QString &display)
    {
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~XWatch() { xcb_disconnect(m_connection); }
    bool isValid() const { return m_ok; }

    // Forgets the windows of earlier runs.
    void reset()
    {
        syncWithServer();
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }

    struct Times {
        double mappedMs = -1;
        double paintedMs = -1;
    };

    Times waitForWindow(const Subject &subject, int timeoutMs = 30000)
    {
        Times times;
        xcb_window_t window = XCB_NONE;
        int width = 0;
        int height = 0;
        while (subject.elapsedMs() < timeoutMs && subject.running()) {
            if (window == XCB_NONE) {
                pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
                poll(&fd, 1, 1);
                while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && window == XCB_NONE) {
                        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                        const double at = subject.elapsedMs();
                        // Menus and tooltips are small; the main window is not.
                        if (windowSize(map->window, &width, &height) && width >= 300 && height >= 200) {
                            window = map->window;
                            times.mappedMs = at;
                        }
                    }
                    free(event);
                }
                continue;
            }
            if (rowIsPainted(window, width, height)) {
                times.paintedMs = subject.elapsedMs();
                break;
            }
            QThread::usleep(500);
        }
        return times;
    }

private:
    void syncWithServer() { free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    bool windowSize(xcb_window_t window, int *width, int *height)
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return false;
        *width = geometry->width;
        *height = geometry->height;
        free(geometry);
        return true;
    }

    bool rowIsPainted(xcb_window_t window, int width, int height)
    {
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, int16_t(height / 2), uint16_t(width), 1,
                          ~0u),
            nullptr);
        if (!image)
            return false;
        const int length = xcb_get_image_data_length(image);
        const uint8_t *data = xcb_get_image_data(image);
        const int bytesPerPixel = width > 0 ? length / width : 0;
        int drawn = 0;
        if (bytesPerPixel >= 3) {
            for (int x = 0; x < width; ++x) {
                const uint8_t *pixel = data + x * bytesPerPixel;
                if (pixel[0] || pixel[1] || pixel[2])
                    ++drawn;
            }
        }
        free(image);
        return drawn * 2 >= width;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    bool m_ok = false;
};

#endif // CORVO_BENCH_XCB

struct StartFigures {
    std::vector<double> mappedMs;
    std::vector<double> paintedMs;
    std::vector<double> idleMb;
};

void printStart(const char *what, const StartFigures &figures, bool underX)
{
    if (figures.paintedMs.empty()) {
        std::printf("  %-36s no window seen\n", what);
        return;
    }
    if (underX)
        std::printf("  %-36s painted %7.1f ms (mapped %7.1f ms)", what, median(figures.paintedMs),
                    median(figures.mappedMs));
    else
        std::printf("  %-36s shown   %7.1f ms", what, median(figures.paintedMs));
    if (!figures.idleMb.empty())
        std::printf("   idle RSS %6.1f MB", median(figures.idleMb));
    std::printf("\n");
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 11;
    const int idleSeconds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 60;
    if (!QFileInfo::exists(builtProgram())) {
        std::fprintf(stderr, "no CorvoDriver at %s\n", qPrintable(builtProgram()));
        return 1;
    }

    QString display;
#ifdef CORVO_BENCH_XCB
    XServer server;
    std::unique_ptr<XWatch> watch;
    if (server.start()) {
        display = server.display();
        watch = std::make_unique<XWatch>(display);
        if (!watch->isValid()) {
            std::printf("Cannot reach the Xvfb on %s.\n", qPrintable(display));
            return 1;
        }
        std::printf("Under X: Xvfb %s of this bench (1600x1000, depth 24), xcb platform, no window manager.\n",
                    qPrintable(display));
    } else {
        std::printf("Xvfb is not installed (apt-get install xvfb): figures on the offscreen platform, where\n"
                    "the log's \"window shown\" stands for the window; the targets are for a real X server.\n");
    }
#else
    std::printf("Built without the xcb headers: figures on the offscreen platform, where the log's\n"
                "\"window shown\" stands for the window; the targets are for a real X server.\n");
#endif
    const bool underX = !display.isEmpty();
    const bool withPiper = underX && QFileInfo::exists(QString::fromLatin1(kPiper));

    // One start of one program: its times and, for CorvoDriver, its memory once idle.
    auto startOnce = [&](Subject::Kind kind, const QString &devices, StartFigures *figures) {
        Subject subject(kind, devices, display);
#ifdef CORVO_BENCH_XCB
        if (watch)
            watch->reset();
#endif
        if (!subject.start())
            return;
        double mapped = -1;
        double painted = -1;
#ifdef CORVO_BENCH_XCB
        if (watch) {
            const XWatch::Times times = watch->waitForWindow(subject);
            mapped = times.mappedMs;
            painted = times.paintedMs;
        }
#endif
        if (!underX) {
            while (subject.elapsedMs() < 30000 && subject.running()) {
                if (subject.log().contains(QStringLiteral(": window shown"))) {
                    painted = subject.elapsedMs();
                    break;
                }
                QThread::usleep(500);
            }
        }
        if (painted < 0 || !figures)
            return;
        figures->mappedMs.push_back(mapped);
        figures->paintedMs.push_back(painted);
        if (kind == Subject::Corvo) {
            QThread::msleep(kIdleBeforeMemoryMs);
            figures->idleMb.push_back(residentMb(subject.pid()));
        }
    };

    // Caches warm for both, so that the first run counts no more than the others.
    startOnce(Subject::Corvo, QStringLiteral("plover"), nullptr);
    if (withPiper)
        startOnce(Subject::Piper, QString(), nullptr);

    StartFigures noMouse;
    StartFigures plover;
    StartFigures piper;
    for (int i = 0; i < runs; ++i) {
        startOnce(Subject::Corvo, QStringLiteral("none"), &noMouse);
        startOnce(Subject::Corvo, QStringLiteral("plover"), &plover);
        if (withPiper)
            startOnce(Subject::Piper, QString(), &piper);
    }

    std::printf("\nStart, exec to window%s, medians of %d runs:\n", underX ? " mapped and painted" : " shown", runs);
    printStart("CorvoDriver, no mouse", noMouse, underX);
    printStart("CorvoDriver, virtual mouse (plover)", plover, underX);
    if (withPiper)
        printStart("Piper", piper, underX);
    else if (underX)
        std::printf("  %-36s not installed (apt-get install piper gir1.2-gtk-3.0)\n", "Piper");

    const double corvoStart = std::max(median(noMouse.paintedMs), median(plover.paintedMs));
    if (underX) {
        if (withPiper && !piper.paintedMs.empty()) {
            const double limit = median(piper.paintedMs) / 2;
            std::printf("  target: at most half of Piper's start, %.1f ms: %.1f ms (ratio %.2f to Piper)  %s\n",
                        limit, corvoStart, corvoStart / median(piper.paintedMs), verdict(corvoStart <= limit));
        } else {
            std::printf("  target: at most %.0f ms: %.1f ms  %s\n", kAbsoluteStartTargetMs, corvoStart,
                        verdict(corvoStart <= kAbsoluteStartTargetMs));
        }
    }
    const double memory = std::max(median(noMouse.idleMb), median(plover.idleMb));
    std::printf("  target: idle resident memory at most %.0f MB: %.1f MB  %s%s\n", kMemoryTargetMb, memory,
                verdict(memory <= kMemoryTargetMb), underX ? "" : " (offscreen)");

    // Idle with a mouse plugged and the window open; Piper idles beside it.
    Subject corvo(Subject::Corvo, QStringLiteral("plover"), display);
    Subject other(Subject::Piper, QString(), display);
    if (!corvo.start())
        return 1;
    const bool piperIdles = withPiper && other.start();
    // Opening, the first scans and the first battery and version answers are over by then.
    QThread::sleep(8);
    const double corvoBefore = cpuSeconds(corvo.pid());
    const double piperBefore = piperIdles ? cpuSeconds(other.pid()) : 0;
    QThread::sleep(idleSeconds);
    const double corvoPercent = (cpuSeconds(corvo.pid()) - corvoBefore) * 100.0 / idleSeconds;
    std::printf("\nIdle CPU over %d s, window open, virtual mouse (plover) plugged:\n", idleSeconds);
    std::printf("  %-36s %6.3f %% of a core\n", "CorvoDriver", corvoPercent);
    if (piperIdles)
        std::printf("  %-36s %6.3f %% of a core\n", "Piper",
                    (cpuSeconds(other.pid()) - piperBefore) * 100.0 / idleSeconds);
    std::printf("  target: at most %.1f %% of a core: %.3f %%  %s\n", kIdleCpuTargetPercent, corvoPercent,
                verdict(corvoPercent <= kIdleCpuTargetPercent));
    std::printf("  CorvoDriver's resident memory at the end: %.1f MB\n", residentMb(corvo.pid()));
    return 0;
}
