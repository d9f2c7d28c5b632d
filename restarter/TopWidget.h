#pragma once

#include <QWidget>

#include <memory>

namespace Restarter {

namespace Ui {
class TopWidget;
}

// The restarter's copy of the main program's top bar. Its buttons only emit signals, and the
// restarter connects none of them.
class TopWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TopWidget(QWidget *parent = nullptr);
    ~TopWidget() override;

signals:
    void sig_MinimalButtonClicked();
    void sig_QuitButtonClicked();
    void sig_LoginButtonClicked();

private slots:
    void on_minimumButton_clicked();
    void on_quitButton_clicked();
    void on_LoginButton_clicked();

private:
    std::unique_ptr<Ui::TopWidget> ui;
};

} // namespace Restarter
