/*
 * Maps the program's 1..20 pointer speed onto the desktop's -1..1 scale and passes it to the
 * gsettings tool, run as a child process with a bounded wait at each stage. Failures are only
 * logged, so the caller never learns whether the desktop took the value.
 */
#include "platform/sysparam/DesktopPointerSettings.h"

#include <QDebug>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace DesktopPointerSettings {

double desktopSpeedFor(int speed)
{
    // Worked values: 1 gives -0.9, 10 gives 0, 20 gives 1.0; the clamp only bites outside 1..20,
    // e.g. 0 gives -1.0.
    return std::clamp((speed - 10) / 10.0, -1.0, 1.0);
}

void applyMouseSpeed(int speed)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty()) {
        qDebug() << "DesktopPointerSettings: no desktop settings interface, speed kept for the program only";
        return;
    }
    QProcess process;
    process.start(tool, {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.peripherals.mouse"),
                         QStringLiteral("speed"), QString::number(desktopSpeedFor(speed))});
    if (!process.waitForStarted(kApplyWaitMs)) {
        qDebug() << "DesktopPointerSettings: cannot run" << tool;
        return;
    }
    if (!process.waitForFinished(kApplyWaitMs)) {
        qWarning() << "DesktopPointerSettings:" << tool << "did not answer, given up";
        // The hung tool is killed and waited for once more, so the child has ended before the
        // QProcess goes out of scope.
        process.kill();
        process.waitForFinished(kApplyWaitMs);
        return;
    }
    // A crash and a non-zero exit both count as not applied; the tool's error text is only logged.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // No such schema: this desktop keeps its pointer speed elsewhere.
        qDebug() << "DesktopPointerSettings: speed not applied:"
                 << QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    }
}

} // namespace DesktopPointerSettings
