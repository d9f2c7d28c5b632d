// Conversion between the events of a macro file and the editor's tiles.
#include "macro/KMacroEditWidget.h"

#include "profile/MouseType.h"

#include <cmath>
#include <limits>

namespace {

// Tags in the valueType field of a file event: KeyEvent marks a key or button press or release,
// and CoordinateEvent marks a cursor position. Events with any other tag get no tile when loaded.
constexpr int KeyEvent = 3;
constexpr int CoordinateEvent = 6;

bool isMouseButtonValue(int value)
{
    // A key event whose keyValue equals Qt's left, right or middle button value becomes a mouse
    // tile. Any other value becomes a key tile.
    return value == Qt::LeftButton || value == Qt::RightButton || value == Qt::MiddleButton;
}

// Truncates toward zero; values beyond an int (a hand-edited file) stop at its limits.
int truncatedInt(double value)
{
    // qBound would turn NaN into the lowest int, so NaN is mapped to 0 here instead.
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // For example, 3.9 gives 3, -3.9 gives -3 and 1e12 gives the largest int.
    return int(std::trunc(qBound(lowest, value, highest)));
}

} // namespace

// Each file event yields at most one event tile, then a delay tile when its timeLapse is above 1
// ms. For example, a key press with timeLapse 50 gives a key tile followed by a 50 ms delay tile.
QList<KMacroEditItemData> KMacroEditWidget::macroItemsToEditItems(const QList<MacroItem> &items,
                                                                  int mouseType)
{
    QList<KMacroEditItemData> records;
    for (const MacroItem &item : items) {
        if (item.valueType == KeyEvent) {
            KMacroEditItemData record;
            record.type = isMouseButtonValue(item.keyValue) ? KMacroEditItemMouse
                                                            : KMacroEditItemKey;
            record.value = item.keyValue;
            // A state of 0 is a press; any other state reads as a release.
            record.released = item.state != 0;
            records.append(record);
        } else if (item.valueType == CoordinateEvent && !isCorvoMouse(mouseType)) {
            KMacroEditItemData record;
            record.type = KMacroEditItemCoordinate;
            record.x = item.coordinateX;
            record.y = item.coordinateY;
            records.append(record);
        }
        // The pause after an event is kept even when the event itself shows no tile.
        if (item.timeLapse > 1) {
            KMacroEditItemData delay;
            delay.type = KMacroEditItemDelay;
            delay.delay = item.timeLapse;
            records.append(delay);
        }
    }
    return records;
}

// Walks the tiles in order and builds one event for each key, mouse or coordinate tile. Each delay
// tile is folded into the timeLapse of the most recent event built.
QList<MacroItem> KMacroEditWidget::editItemsToMacroItems(const QList<KMacroEditItemData> &records)
{
    QList<MacroItem> events;
    for (const KMacroEditItemData &record : records) {
        switch (record.type) {
        case KMacroEditItemKey:
        case KMacroEditItemMouse: {
            MacroItem event;
            event.valueType = KeyEvent;
            event.keyValue = record.value;
            // This is the inverse of loading: a release is written as state 1 and a press as 0.
            event.state = record.released ? 1 : 0;
            events.append(event);
            break;
        }
        case KMacroEditItemCoordinate: {
            MacroItem event;
            event.valueType = CoordinateEvent;
            event.coordinateX = truncatedInt(record.x);
            event.coordinateY = truncatedInt(record.y);
            events.append(event);
            break;
        }
        case KMacroEditItemDelay: {
            // A delay belongs to the event before it; one with no event before is dropped.
            if (events.isEmpty())
                break;
            MacroItem &last = events.last();
            // Delays after the same event add up: tiles of 30 and 20 give 30, then 50. A first
            // timeLapse of 0 or 1 is replaced rather than added to, matching loading, which shows
            // no tile for it. Fractions truncate, so 12.7 gives 12.
            last.timeLapse = last.timeLapse > 1 ? truncatedInt(double(last.timeLapse) + record.delay)
                                                : truncatedInt(record.delay);
            break;
        }
        // Unknown tile types produce no event.
        default:
            break;
        }
    }
    return events;
}
