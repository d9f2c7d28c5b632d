#include "restarter/MainWindow.h"

#include "platform/AppDir.h"
#include "platform/process/ProcessControl.h"
#include "restarter/LoadMessageDialog.h"
#include "restarter/RestarterResources.h"
#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIcon>
#include <QTimerEvent>

namespace Restarter {

namespace {
constexpr int kRestartDelayMs = 1000;
const char kMainProgram[] = "CorvoDriver.exe";
// Exit code when the main program could not be started.
constexpr int kStartFailedExitCode = 1;
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    initRestarterResources();
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("CorvoDriver"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/pictures/128-128.png")));
    m_timerId = startTimer(kRestartDelayMs, Qt::CoarseTimer);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    auto *loading = new LoadMessageDialog(this);
    loading->move(0, 0);
    loading->show();
}

MainWindow::~MainWindow() = default;

void MainWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QMainWindow::timerEvent(event);
        return;
    }
    // Whether anything was running or not, the main program is started next.
    ProcessControl::endProcesses(QString::fromLatin1(kMainProgram));
    killTimer(m_timerId);
    m_timerId = 0;
    if (!restartAnotherProcess()) {
        // Frameless and with buttons that do nothing, the window could not be closed by the
        // user: leave instead of waiting for a main program that will never come.
        qWarning() << "MainWindow: the main program could not be started";
        QCoreApplication::exit(kStartFailedExitCode);
    }
}

bool MainWindow::restartAnotherProcess()
{
    // Started from our own folder whatever the current directory is, and run in it, as it is
    // its application directory anyway.
    const QString dir = AppDir::path();
    return ProcessControl::startDetached(dir + QLatin1Char('/') + QLatin1String(kMainProgram), dir);
}

} // namespace Restarter
