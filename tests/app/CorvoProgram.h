#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The built CorvoDriver copied into a throw-away application folder and run there as a user
// would run it, headless. Everything it could touch outside that folder is redirected into it:
// its temporary folder (single-instance socket and lock), its home and configuration folders,
// the service addresses (a closed local port), and the processes it may end (only this test's
// own children).
class CorvoProgram
{
public:
    CorvoProgram()
    {
        m_ok = m_dir.isValid() && QDir().mkpath(tempPath()) && QDir().mkpath(appDir() + "/system")
               && QFile::copy(builtProgram("CorvoDriver"), appDir() + "/CorvoDriver");
        QSettings service(appDir() + "/system/service.ini", QSettings::IniFormat);
        service.setValue("Service/cloudBaseUrl", "http://127.0.0.1:9");
        service.setValue("Service/analyticsCollectUrl", "http://127.0.0.1:9/collect");
        service.sync();
        setDevices("none");
    }
    ~CorvoProgram() { stop(); }
    CorvoProgram(const CorvoProgram &) = delete;
    CorvoProgram &operator=(const CorvoProgram &) = delete;

    static QString builtProgram(const char *name)
    {
        return qEnvironmentVariable("CORVO_TEST_OUTPUT_DIR") + QLatin1Char('/') + QLatin1String(name);
    }

    bool isValid() const { return m_ok; }
    QString appDir() const { return m_dir.path() + "/app"; }
    QString tempPath() const { return m_dir.path() + "/tmp"; }

    // Virtual devices to plug ("none": a virtual bus with nothing on it).
    void setDevices(const QString &names) { m_env["CORVO_VIRTUAL_DEVICES"] = names; }
    void setLocale(const QString &locale) { m_env["LC_ALL"] = locale; m_env["LANG"] = locale; }
    void setVariable(const QString &name, const QString &value) { m_env[name] = value; }
    void removeVariable(const QString &name) { m_removed << name; }
    // Shares the temporary folder of another run: both then see one single-instance socket.
    void shareTempWith(const CorvoProgram &other) { m_sharedTemp = other.tempPath(); }

    bool start(const QStringList &arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LANGUAGE", "LC_MESSAGES"})
            env.remove(QLatin1String(name));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", m_sharedTemp.isEmpty() ? tempPath() : m_sharedTemp);
        env.insert("HOME", m_dir.path());
        env.insert("XDG_CONFIG_HOME", m_dir.path() + "/config");
        env.insert("CORVO_PROCESS_SCOPE", QString::number(QCoreApplication::applicationPid()));
        for (auto it = m_env.cbegin(); it != m_env.cend(); ++it)
            env.insert(it.key(), it.value());
        for (const QString &name : m_removed)
            env.remove(name);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_dir.path());
        m_process.start(appDir() + "/CorvoDriver", arguments);
        return m_process.waitForStarted(10000);
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Waits for the program to end by itself; its exit code, or a value no program gives.
    int waitForExit(int ms = 30000)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(ms))
            return 1000;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : 1001;
    }

    // Everything written to standard error so far (Qt's default message handler without "-d").
    QString errorOutput()
    {
        m_stderr += QString::fromUtf8(m_process.readAllStandardError());
        return m_stderr;
    }
    // Waits until standard error holds a line containing text.
    bool waitForErrorLine(const QString &text, int ms = 30000)
    {
        return waitFor([&] { return errorOutput().contains(text); }, ms);
    }

    // Every "-d" log file of the application folder, joined in name order.
    QString logText() const
    {
        QString all;
        const QDir log(appDir() + "/Log");
        for (const QString &name : log.entryList({"*.txt"}, QDir::Files, QDir::Name)) {
            QFile file(log.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }
    bool waitForLogLine(const QString &text, int ms = 30000)
    {
        return waitFor([&] { return logText().contains(text); }, ms);
    }

    // The window driver (window_driver.cpp, built beside the tests) preloaded into the program,
    // which then takes commands on its standard input.
    void useWindowDriver(const QString &library)
    {
        setVariable("LD_PRELOAD", library);
        // A sanitized program would refuse a library loaded ahead of the sanitizer's runtime.
        setVariable("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    }
    // One command to the window driver; its answer (the line after "window driver: "), or
    // the empty text when none came in time.
    QString drive(const QString &command, int ms = 30000)
    {
        static const QString prefix = QStringLiteral("window driver: ");
        const int from = errorOutput().size();
        m_process.write((command + QLatin1Char('\n')).toUtf8());
        QString answer;
        waitFor(
            [&] {
                const QString output = errorOutput();
                const int at = output.indexOf(prefix, from);
                const int end = at < 0 ? -1 : output.indexOf(QLatin1Char('\n'), at);
                if (end < 0)
                    return false;
                answer = output.mid(at + prefix.size(), end - at - prefix.size());
                return true;
            },
            ms);
        return answer;
    }
    // Clicks the widget of that name once the user could (window driver).
    bool click(const QString &name) { return drive(QStringLiteral("click ") + name) == QStringLiteral("clicking ") + name; }

    QProcess &process() { return m_process; }

private:
    template <typename Condition>
    bool waitFor(Condition condition, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > ms)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QMap<QString, QString> m_env;
    QStringList m_removed;
    QString m_sharedTemp;
    QString m_stderr;
    bool m_ok = false;
};
