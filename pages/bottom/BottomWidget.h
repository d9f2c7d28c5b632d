#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class BottomWidget;
}

// The bar along the bottom of the main window: the logo and the connected model's name at
// the left, the configuration share bar (name and list toggle) at the right. No device logic:
// the main window tells it the model, the configuration name and the toggle state.
class BottomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BottomWidget(QWidget *parent = nullptr);
    ~BottomWidget() override;

    // The model word of the type in capitals.
    void setMouseTitle(int mouseType);
    // Passes the list toggle's state on; the bar reports it through sig_shareWidgetStatusChange.
    void setShareStatus(bool status);
    // The argument is not used; the main window calls this on every page switch and overlay.
    void hideRecoverDefaultButton(bool unused = false);

signals:
    void sig_shareWidgetStatusChange(bool status);

public slots:
    void on_setConfigName(QString configName);

private:
    Ui::BottomWidget *ui;
};
