#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Finding running programs by executable file name. Names are compared exactly
// (case-sensitive, whole file name); a name given with ".exe", as the program names its
// updaters, means the executable without it (platform/process).
class FindProcess : public QObject
{
    Q_OBJECT

public:
    explicit FindProcess(QObject *parent = nullptr);

    // Executable file name of every running process that can be read, in process id order.
    QStringList getProcessNameList() const;
    // Empty when the process cannot be read (another user's, gone).
    QString getProcessName(qint64 processId) const;
    bool isProcessRunning(const QString &name) const;
};

// How long killRestarterProcess waits at most for the restarter to be gone. The main window
// calls it on the GUI thread once it is painted, so it must not hang there.
constexpr int kRestarterEndWaitMs = 3000;

// Ends every running restarter of this user ("taskkill /im Baskel.exe /f") and waits for it,
// at most kRestarterEndWaitMs. The outcome is only logged.
void killRestarterProcess();

// Starts program detached, without arguments and without a shell. A failure is only logged.
void startDetachedProcess(const QString &program);
