#pragma once

#include <QColor>
#include <QWidget>

class OneKindStepUSpinBox;

namespace Ui {
class RgbWidget;
}

// Red, green and blue of a colour in three stepped number boxes (0 to 255). Only the user's
// own commits are reported; showing a colour reports nothing.
class RgbWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RgbWidget(QWidget *parent = nullptr);
    ~RgbWidget() override;

    // Shows the colour in the boxes without reporting it.
    void setColor(const QColor &color);

signals:
    void signal_colorChanged(const QColor &color);

public slots:
    void slot_textChange_red(int inputValue);
    void slot_textChange_green(int inputValue);
    void slot_textChange_blue(int inputValue);

private:
    OneKindStepUSpinBox *makeBox(int y);
    void reportColor();

    Ui::RgbWidget *ui;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    OneKindStepUSpinBox *m_redBox;
    OneKindStepUSpinBox *m_greenBox;
    OneKindStepUSpinBox *m_blueBox;
};
