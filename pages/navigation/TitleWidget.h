#pragma once

#include <QWidget>

namespace Ui {
class TitleWidget;
}

// Transparent strip across the top of the frameless main window: dragging it moves the window
// it belongs to.
class TitleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TitleWidget(QWidget *parent = nullptr);
    ~TitleWidget() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Ui::TitleWidget *ui;
    bool m_pressed = false;
    int m_offsetX = 0; // pointer position relative to the window's top-left corner
    int m_offsetY = 0;
};
