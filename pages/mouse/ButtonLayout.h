#pragma once

#include <QList>
#include <QString>

// Where the mouse picture puts the dot and the function label of each button of a model.
// The pictures drawn by resources/tools/draw_mouse.py end their leader lines on these dots.
struct ButtonLayoutEntry
{
    int button; // KeyEnumList 1 to 14
    int dotX;
    int dotY;
    bool textOnRight; // label text left-aligned, extending right of the label's x
    int labelX = -1;  // -1: the label sits 20 pixels above its dot (see labelPosition)
    int labelY = -1;
};

// The buttons the type shows, in table order; empty for types without a picture layout.
QList<ButtonLayoutEntry> buttonLayoutForMouseType(int mouseType);
// Top left corner of the 137 x 20 label of an entry.
int labelX(const ButtonLayoutEntry &entry);
int labelY(const ButtonLayoutEntry &entry);

// The part name that the pressed picture of the button is named after
// ("<model word>_<part>_press.png").
QString pressedPicturePartName(int mouseType, int button);
