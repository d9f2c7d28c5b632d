#pragma once

#include <QWidget>

#include <memory>

namespace Restarter {

namespace Ui {
class BottomWidget;
}

// The restarter's copy of the main program's bottom bar, without the share bar. Nothing in it
// does anything; it is there so the window looks like the main program's.
class BottomWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BottomWidget(QWidget *parent = nullptr);
    ~BottomWidget() override;

signals:
    void sig_RecoverCurrentPageData();
    void sig_shareWidgetStatusChange(bool status);

public slots:
    void on_setConfigName(QString configName);

private:
    std::unique_ptr<Ui::BottomWidget> ui;
};

} // namespace Restarter
