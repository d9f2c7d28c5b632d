#pragma once

#include <QList>
#include <QMetaType>

// Kind of one event tile of the macro editor.
enum KMacroEditItemType : int {
    KMacroEditItemKey = 0,
    KMacroEditItemMouse = 1,
    KMacroEditItemCoordinate = 2,
    KMacroEditItemDelay = 3,
};

// Value of one tile. All zero is the empty value: a key press with no key yet.
struct KMacroEditItemData
{
    bool released = false; // key and mouse tiles: false press, true release
    int type = KMacroEditItemKey;
    float x = 0;           // coordinate tiles
    float y = 0;
    double delay = 0;      // delay tiles, milliseconds
    int value = 0;         // virtual-key code, or Qt button 1 left, 2 right, 4 middle
    int row = 0;           // 1-based place in the visible grid, written by the layout
    int column = 0;

    friend bool operator==(const KMacroEditItemData &a, const KMacroEditItemData &b)
    {
        return a.released == b.released && a.type == b.type && a.x == b.x && a.y == b.y
               && a.delay == b.delay && a.value == b.value && a.row == b.row
               && a.column == b.column;
    }
};

Q_DECLARE_METATYPE(KMacroEditItemData)
Q_DECLARE_METATYPE(QList<KMacroEditItemData>)
