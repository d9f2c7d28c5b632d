#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Finding, ending and starting programs by executable name.
//
// Callers may pass the names the programs carry on Windows ("Baskel.exe"): every function that
// takes a name or a program path drops the ".exe" first, so "Baskel.exe" means the executable
// "Baskel". Names compare case-sensitively, like the file names they are.
//
// A process is known by the file name of its executable (/proc/<pid>/exe), never by its
// command name, which the kernel cuts to 15 characters and which a program can change.
//
// Test isolation: when the environment variable CORVO_PROCESS_SCOPE holds a process id, only
// that process and its descendants are seen. Tests set it so that a restarter under test can
// never touch a real program of the same name; nothing sets it in normal use.
namespace ProcessControl {

// How long endProcesses() waits at most for the ended processes to be gone.
constexpr int kEndWaitMs = 5000;

// "X.exe" -> "X" (the extension in any case); other names unchanged.
QString executableNameFromImageName(const QString &imageName);

// The same mapping applied to the file name of a path: "/opt/app/Baskel.exe" -> "/opt/app/Baskel".
QString programPathFromWindowsPath(const QString &path);

// Ids of the running processes that are visible (see the scope above), in ascending order.
QList<qint64> processIds();

// File name of the process's executable, or the empty text when it cannot be read (another
// user's process, a kernel thread, a zombie, a process that is gone).
QString processName(qint64 pid);

// processName() of every visible process whose executable can be read, in processIds() order.
QStringList processNameList();

// Visible processes whose executable file name equals name (after the ".exe" mapping).
QList<qint64> findProcesses(const QString &name);

bool isProcessRunning(const QString &name);

// Ends, like "taskkill /im name /f", every process of that name that belongs to the current
// user, never the calling process itself, and waits up to waitMs until they are gone.
// Returns true when none of them is left.
bool endProcesses(const QString &name, int waitMs = kEndWaitMs);

// Starts program detached, directly (no shell) and with no arguments, in workingDirectory
// (empty: the caller's current directory). Returns false when it could not be started
// (missing, not executable); pid receives the new process id on success.
bool startDetached(const QString &program, const QString &workingDirectory = QString(),
                   qint64 *pid = nullptr);

} // namespace ProcessControl
