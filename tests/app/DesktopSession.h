#pragma once

#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

// A Linux desktop of a test's own, as users have one: an X server of a chosen screen size
// (Xvfb), a window manager (openbox) and, when asked, a panel with an XEmbed tray (trayer).
// The clients a user's desktop would use on the program's windows (wmctrl, xwininfo, xdotool)
// run against it. Everything it started ends with it.
class DesktopSession
{
public:
    explicit DesktopSession(const QSize &screen = QSize(1600, 1000)) : m_screen(screen) {}
    ~DesktopSession()
    {
        stop(m_tray);
        stop(m_windowManager);
        stop(m_server);
    }
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    // The programs of the desktop that are not installed (the test command installs them).
    static QStringList missingPrograms()
    {
        QStringList missing;
        for (const char *name : {"Xvfb", "openbox", "trayer", "wmctrl", "xwininfo", "xdotool"}) {
            if (QStandardPaths::findExecutable(QLatin1String(name)).isEmpty())
                missing << QLatin1String(name);
        }
        return missing;
    }

    // The X server on a free display, then the window manager, ready for windows. When false,
    // error() says what did not come up the last time of three: on a loaded machine a server
    // or its window manager has once failed to come up.
    bool start()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (startOnce())
                return true;
            stop(m_windowManager);
            stop(m_server);
        }
        return false;
    }
    QString error() const { return m_error; }

    // A panel at the top right with a tray in it; true once its window is there.
    bool startTray()
    {
        m_tray = startClient(QStringLiteral("trayer"),
                             {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                              QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                              QStringLiteral("--height"), QStringLiteral("24")});
        return m_tray && QTest::qWaitFor([&] { return !trayPanel().isEmpty(); }, 20000);
    }

    QString display() const { return m_display; }

    // A client program run on this display to its end; what it printed.
    QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) const
    {
        QProcess client;
        client.setProcessEnvironment(environment());
        client.start(program, arguments);
        client.waitForFinished(20000);
        if (exitCode)
            *exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
        return QString::fromLocal8Bit(client.readAllStandardOutput());
    }

    // Where the X server has the top left of a window (its frame's when the window manager
    // gave it one); a point far off the screen when it cannot tell.
    QPoint windowPlace(const QString &id) const
    {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const auto x = QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")).match(info);
        const auto y = QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")).match(info);
        if (!x.hasMatch() || !y.hasMatch())
            return QPoint(-100000, -100000);
        return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
    }

    // The names of the windows inside the tray's panel (the icons docked in it).
    QStringList trayIcons() const
    {
        const QString panel = trayPanel();
        if (panel.isEmpty())
            return {};
        QStringList names;
        const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), panel, QStringLiteral("-tree")});
        auto it = QRegularExpression(QStringLiteral("0x[0-9a-f]+ \"([^\"]*)\"")).globalMatch(tree);
        while (it.hasNext())
            names << it.next().captured(1);
        return names;
    }

    // The window manager's close of a window: what Alt+F4, a taskbar's or a pager's "close"
    // ask for (_NET_CLOSE_WINDOW; the window manager then sends the window WM_DELETE_WINDOW).
    bool closeWindow(const QString &id) const
    {
        int code = -1;
        run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), id}, &code);
        return code == 0;
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        return env;
    }

    bool startOnce()
    {
        m_server = std::make_unique<QProcess>();
        // -displayfd: the server picks a free display and names it once it accepts clients.
        m_server->start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server->waitForStarted(10000))
            return fail(QStringLiteral("Xvfb did not start"));
        if (!QTest::qWaitFor([&] { return m_server->canReadLine() || m_server->state() != QProcess::Running; }, 20000)
            || !m_server->canReadLine())
            return fail(QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_server->readAllStandardError()));
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server->readLine()).trimmed();
        m_windowManager = startClient(QStringLiteral("openbox"), {});
        if (!m_windowManager)
            return fail(QStringLiteral("openbox did not start"));
        QString answer;
        if (!QTest::qWaitFor([&] { return (answer = run(QStringLiteral("wmctrl"), {QStringLiteral("-m")})).contains("Openbox"); }, 20000))
            return fail(QStringLiteral("no window manager on %1 (wmctrl: %2; openbox %3)")
                            .arg(m_display, answer,
                                 m_windowManager->state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended")));
        return true;
    }

    std::unique_ptr<QProcess> startClient(const QString &program, const QStringList &arguments) const
    {
        auto client = std::make_unique<QProcess>();
        client->setProcessEnvironment(environment());
        client->setStandardOutputFile(QProcess::nullDevice());
        client->setStandardErrorFile(QProcess::nullDevice());
        client->start(program, arguments);
        if (!client->waitForStarted(10000))
            return nullptr;
        return client;
    }

    // The panel window of the tray ("panel" of class trayer), its id; empty while there is none.
    QString trayPanel() const
    {
        const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        const auto match = QRegularExpression(QStringLiteral("(0x[0-9a-f]+) \"panel\": \\(\"panel\" \"trayer\"\\)")).match(tree);
        return match.hasMatch() ? match.captured(1) : QString();
    }

    static void stop(std::unique_ptr<QProcess> &process)
    {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        process.reset();
    }

    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    QSize m_screen;
    QString m_display;
    QString m_error;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_tray;
};
