#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One macro event. The defaults are the values an event object reads as when a key is absent.
struct MacroItem
{
    int valueType = -1;   // 3 key or mouse button, 6 cursor coordinate
    int mouseValue = -1;  // the editor writes -1
    int keyValue = -1;    // virtual-key code, or 1, 2, 4 for left, right, middle button
    int timeLapse = 1;    // delay after the event, ms
    int coordinateX = -1;
    int coordinateY = -1;
    int state = -1;       // 0 pressed, 1 released
    QString text;

    friend bool operator==(const MacroItem &a, const MacroItem &b)
    {
        return a.valueType == b.valueType && a.mouseValue == b.mouseValue
               && a.keyValue == b.keyValue && a.timeLapse == b.timeLapse
               && a.coordinateX == b.coordinateX && a.coordinateY == b.coordinateY
               && a.state == b.state && a.text == b.text;
    }
    friend bool operator!=(const MacroItem &a, const MacroItem &b) { return !(a == b); }
};

// One macro with its play mode.
struct MacroCommonStruct
{
    int ignoreDelayTime = 0; // 2 plays without the recorded delays
    int repeatTimes = 1;     // plays in mode 0
    int macroType = 0;       // 0 repeat, 2 toggle with the button, 4 while held
    QString name;
    QString path; // library file the macro came from
    QList<MacroItem> items;

    friend bool operator==(const MacroCommonStruct &a, const MacroCommonStruct &b)
    {
        return a.ignoreDelayTime == b.ignoreDelayTime && a.repeatTimes == b.repeatTimes
               && a.macroType == b.macroType && a.name == b.name && a.path == b.path
               && a.items == b.items;
    }
    friend bool operator!=(const MacroCommonStruct &a, const MacroCommonStruct &b)
    {
        return !(a == b);
    }
};

Q_DECLARE_METATYPE(MacroItem)
Q_DECLARE_METATYPE(MacroCommonStruct)
