#pragma once

#include <QMainWindow>

#include <memory>

namespace Restarter {

namespace Ui {
class MainWindow;
}

// One second after it is built, ends every running main program and starts it again from the
// application directory; meanwhile it looks like the main program's window with the loading
// overlay turning on top.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Starts the main program; false when it could not be started.
    bool restartAnotherProcess();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    std::unique_ptr<Ui::MainWindow> ui;
    int m_timerId = 0;
};

} // namespace Restarter
