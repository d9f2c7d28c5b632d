#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class TopWidget;
}

// The strip across the top of the main window: logo, battery and connection of the mouse, the
// login button or the user's name, and the minimise and close buttons. It keeps no state of
// its own; the main window tells it what to show.
class TopWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TopWidget(QWidget *parent = nullptr);
    ~TopWidget() override;

    // Percentage as text (nothing for 0) and the battery picture of that level; 0 is the fault
    // picture.
    void setBatteryPower(int percent);
    // The battery shows only for a wireless mouse; the connection icon moves into its place
    // for a wired one.
    void setWireless(bool wireless);
    void setLoginName(bool loggedIn, const QString &name);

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
