#pragma once

#include "pages/controls/MyComboBox.h"

// Light effects of the lighting page. Ids are list ids (the page maps them to light modes);
// "幻彩模式" is offered only by the mice that have it. The face stays empty until the page
// shows the current mode with setCurrentId.
class LightModeComboBox : public MyComboBox
{
    Q_OBJECT
public:
    LightModeComboBox(QWidget *parent, int mouseType);
};

// Text sizes of the OLED text tool, 150 to 312 in steps of 18; each row's id is its size.
class FontSizeComboBox : public MyComboBox
{
    Q_OBJECT
public:
    explicit FontSizeComboBox(QWidget *parent);

    QString itemText(int id) const override;
};
