#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace Ui {
class SettingButtonWidget;
}

// The three buttons at the top of the main settings page that choose its sub-page (a
// SettingButtonType); the page switches its stacks on sig_SettingButtonBePressed.
class SettingButtonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SettingButtonWidget(QWidget *parent = nullptr);
    ~SettingButtonWidget() override;

    // Marks button buttonType selected and reports it, also when it already was.
    void selectButton(int buttonType);
    void selectFirstButton();
    // The OLED button is shown only for the mice with an OLED screen.
    void setOLEDButtonVisible(int mouseType);

signals:
    void sig_SettingButtonBePressed(int buttonType);

private slots:
    void on_DPIButton_clicked();
    void on_ParameterButton_clicked();
    void on_OLEDButton_clicked();

private:
    Ui::SettingButtonWidget *ui;
    QList<QPushButton *> m_buttons; // in SettingButtonType order
};
