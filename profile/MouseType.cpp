/*
 * Answers questions about a mouse type number: the folder word of its model, which families and
 * capability sets it belongs to, its DPI range and grid, its default DPI per level and the buttons
 * it shows. Family and capability sets are compile-time bit masks over type numbers tested by
 * contains, while model words, the Corvo, Varen and Tovik families and receiver ids are looked up
 * in MouseModelTable. getDefaultDPIValueByMouseType chains a default row, the type's range and one
 * of the two snapping functions, so its result already lies on that type's grid. A type in no set
 * takes each function's fallback branch.
 */
#include "profile/MouseType.h"

#include "platform/hid/MouseModelTable.h"
#include "profile/DebugLog.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace {

// A set of type numbers, so the capability tables read as the lists they are.
using TypeSet = std::uint32_t;

// Sets bit t for each listed number, e.g. types({2, 3}) is 0b1100 = 12; every number must lie in 0
// to 31 to fit the 32-bit mask.
constexpr TypeSet types(std::initializer_list<int> list)
{
    TypeSet set = 0;
    for (int t : list)
        set |= TypeSet(1) << t;
    return set;
}

// The range check keeps negative or large types from shifting out of range, so such a type is
// simply in no set.
constexpr bool contains(TypeSet set, int type)
{
    return type >= 0 && type < 32 && (set & (TypeSet(1) << type)) != 0;
}

constexpr TypeSet wrenFamilyTypes = types({3, 4, 5, 6});
constexpr TypeSet ibisFamilyTypes = types({10, 14, 15});
constexpr TypeSet falconFamilyTypes = types({9, 16, 17});
constexpr TypeSet craneFamilyTypes = types({7, 12});
constexpr TypeSet heronFamilyTypes = types({11, 13});
constexpr TypeSet sevenGearHighDPITypes = types({8, 9, 13});
constexpr TypeSet maxDPI16000Types = types({8, 9, 12, 13});
constexpr TypeSet maxDPI6200Types = types({7, 11});
// Used negated: every type except 2, unknown ones included, counts as one-step.
constexpr TypeSet twoStepDPITypes = types({2});
// Also used negated: types outside this set, unknown ones included, switch DPI gears.
constexpr TypeSet fixedGearTypes = types({2, 3, 4, 5, 6, 7, 8, 11, 12, 13});
constexpr TypeSet logoLightOnlyTypes = types({2, 3, 4, 5, 6, 9, 10, 14, 15, 16, 17});
constexpr TypeSet colorIntrigueTypes = types({2, 3, 4, 5, 6, 11, 13});
constexpr TypeSet oledTypes = types({8, 9, 17});
constexpr TypeSet oledPictureTypes = types({9, 17});
constexpr TypeSet sevenLevelTypes = types({2, 3, 4, 5, 6, 8, 9, 11, 13});

// Default DPI of each level.
struct DefaultDPIRow
{
    TypeSet types;
    int count;
    int value[7];
};

// Rows are tried in order and the first holding the type wins; the last row doubles as the
// fallback for types in none. Values past count stay zero and are never read, because the level is
// clamped to count - 1.
constexpr DefaultDPIRow defaultDPIRows[] = {
    {types({8, 9, 13}), 7, {800, 1000, 1500, 2000, 3000, 8000, 16000}},
    {types({11}), 7, {400, 800, 1200, 1600, 2000, 2400, 3000}},
    {types({7}), 5, {800, 1200, 1800, 3000, 6200}},
    {types({12}), 5, {500, 800, 1600, 2000, 2500}},
    {types({10, 14, 15}), 5, {1000, 1500, 2000, 3000, 5000}},
    {types({3, 4, 5, 6}), 7, {1000, 1500, 2000, 2500, 3000, 4000, 5000}},
};

} // namespace

QString getMouseModelName(int type)
{
    if (const MouseModelTable::Row *row = MouseModelTable::byType(type))
        return QString::fromLatin1(row->word);
    // Unknown types share the osprey folders.
    return QStringLiteral("osprey");
}

// Case-insensitive, and an unknown type is compared with "osprey", so a device named Osprey
// matches every unknown type.
bool isDeviceNameOf(const QString &deviceName, int type)
{
    return deviceName.compare(getMouseModelName(type), Qt::CaseInsensitive) == 0;
}

// Unlike isDeviceNameOf this match is case-sensitive; the first row with the exact word wins.
int stringToMouseType(const QString &text)
{
    for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
        if (text == QLatin1String(row.word))
            return row.type;
    }
    return MouseType_None;
}

bool isCorvoMouse(int type) { return MouseModelTable::isFamily(type, MouseModelTable::Family::Corvo); }
bool isVarenMouse(int type) { return MouseModelTable::isFamily(type, MouseModelTable::Family::Varen); }
bool isTovikMouse(int type) { return MouseModelTable::isFamily(type, MouseModelTable::Family::Tovik); }
// Also true for types the model table does not know.
bool isNotCorvoMouse(int type) { return !isCorvoMouse(type); }

bool isWrenFamilyMouse(int type) { return contains(wrenFamilyTypes, type); }
bool isPloverMouse(int type) { return type == MouseType_Plover; }
bool isIbisMouse(int type) { return type == MouseType_Ibis; }
bool isIbisFamilyMouse(int type) { return contains(ibisFamilyTypes, type); }
bool isFalconFamilyMouse(int type) { return contains(falconFamilyTypes, type); }
bool isCraneMouse(int type) { return type == MouseType_Crane; }
bool isStorkMouse(int type) { return type == MouseType_Stork; }
bool isCraneFamilyMouse(int type) { return contains(craneFamilyTypes, type); }
bool isHeronMouse(int type) { return type == MouseType_Heron; }
bool isHeronFamilyMouse(int type) { return contains(heronFamilyTypes, type); }
bool isOspreyMouse(int type) { return type == MouseType_Osprey; }

bool isSevenGearHighDPIMouse(int type) { return contains(sevenGearHighDPITypes, type); }
bool isMaxDPI16000Mouse(int type) { return contains(maxDPI16000Types, type); }
bool isMaxDPI6200Mouse(int type) { return contains(maxDPI6200Types, type); }
bool isOneStepDPIMouse(int type) { return !contains(twoStepDPITypes, type); }
bool isDPIGearSwitchMouse(int type) { return !contains(fixedGearTypes, type); }
bool isLogoLightOnlyMouse(int type) { return contains(logoLightOnlyTypes, type); }
bool isColorIntrigueMouse(int type) { return contains(colorIntrigueTypes, type); }
bool isOLEDMouse(int type) { return contains(oledTypes, type); }
bool isOLEDPictureMouse(int type) { return contains(oledPictureTypes, type); }

// Kestrel always qualifies; the falcon only from version 32 upward.
bool isBatteryPowerUnfiltered(int type, int version)
{
    return type == MouseType_Kestrel || (type == MouseType_Falcon && version >= 32);
}

bool isWirelessReceiverPid(USHORT pid)
{
    return MouseModelTable::isReceiverPid(pid);
}

// Types outside sevenLevelTypes, unknown ones included, get 5.
int getMaxDPIGearByMouseType(int type)
{
    return contains(sevenLevelTypes, type) ? 7 : 5;
}

int getDefaultDPIGearByMouseType(int type)
{
    return isIbisMouse(type) ? 3 : 4;
}

// The 16000 check runs first; any other type, unknown ones included, gets 200 to 5000 in steps of
// 100.
void getOneStepDPIRange(int type, int &min, int &max, int &step)
{
    if (isMaxDPI16000Mouse(type)) {
        min = 50;
        max = 16000;
        step = 50;
    } else if (isMaxDPI6200Mouse(type)) {
        min = 200;
        max = 6200;
        step = 100;
    } else {
        min = 200;
        max = 5000;
        step = 100;
    }
}

// type is not read: every caller gets the same five values.
void getTwoStepDPIRange(int type, int &min, int &max, int &lowStep, int &highStep, int &threshold)
{
    // Only the plover uses two steps: fine below 2000, coarse from there.
    min = 250;
    max = 4000;
    lowStep = 250;
    highStep = 1000;
    threshold = 2000;
}

// With 200, 5000 and 100: 1249 leaves remainder 49, at most 50, and becomes 1200; 1251 leaves 51
// and becomes 1300; 150 clamps to 200 before any rounding.
int adjustOneStepDPIValue(int value, int min, int max, int step)
{
    if (value <= min)
        return min;
    if (value >= max)
        return max;
    if (step <= 0)
        return value;
    // The grid counts from 0, not from min; a remainder of half a step rounds down.
    const int r = value % step;
    return r <= step / 2 ? value - r : value - r + step;
}

// With the plover's range, 1900 uses step 250, remainder 150 exceeds 125, so it becomes 2000; 2600
// uses step 1000, remainder 600 exceeds 500, so 3000; 2400 drops to 2000. Values equal to min or
// max pass the bound checks and are still rounded.
int adjustTwoStepDPIValue(int value, int threshold, int min, int max, int lowStep, int highStep)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    const int step = value < threshold ? lowStep : highStep;
    if (step <= 0)
        return value;
    const int r = value % step;
    if (r <= 0)
        return value;
    const int base = value - r;
    if (base >= threshold)
        return r > highStep / 2 ? base + highStep : base;
    // Below the threshold a value may round up onto the threshold itself.
    return r > lowStep / 2 ? base + lowStep : base;
}

int getDefaultDPIValueByMouseType(int type, int level)
{
    // Types without a default row take the 1000..5000 row; a level outside the row takes the
    // nearest filled level. The value is then snapped onto the type's own grid, so it is
    // always a valid DPI of that type (plover: 1000, 1500, 2000, 2000, 3000, 4000, 4000).
    const DefaultDPIRow *row = &defaultDPIRows[std::size(defaultDPIRows) - 1];
    for (const DefaultDPIRow &candidate : defaultDPIRows) {
        if (contains(candidate.types, type)) {
            row = &candidate;
            break;
        }
    }
    // Level 9 on type 12 clamps to index 4 and reads 2500; level -1 reads index 0.
    const int value = row->value[std::clamp(level, 0, row->count - 1)];
    int min = 0;
    int max = 0;
    // Type 7 at level 4 reads 6200, gets range 200 to 6200 in steps of 100, and stays 6200.
    if (isOneStepDPIMouse(type)) {
        int step = 0;
        getOneStepDPIRange(type, min, max, step);
        return adjustOneStepDPIValue(value, min, max, step);
    }
    int lowStep = 0;
    int highStep = 0;
    int threshold = 0;
    getTwoStepDPIRange(type, min, max, lowStep, highStep, threshold);
    return adjustTwoStepDPIValue(value, threshold, min, max, lowStep, highStep);
}

QList<KeyEnumList> getKeyEnumListByMouseType(int type)
{
    // Logs state 0 on every call, whatever the type.
    debugLogFunctionState(QStringLiteral("getKeyEnumListByMouseType"), 0);
    // Osprey gets 12 buttons with the three Custom ones, the falcon and ibis families 11 with the
    // right-side pair, the crane family 10, and every other type 8.
    if (isOspreyMouse(type)) {
        return {LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL, WheelForward, WheelBack,
                DPIAdd, DPIReduce, Custom2, Custom1, Custom3};
    }
    if (isFalconFamilyMouse(type) || isIbisFamilyMouse(type)) {
        return {LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL, ForwardKeyR, BackKeyR,
                WheelForward, WheelBack, DPIAdd, DPIReduce};
    }
    if (isCraneFamilyMouse(type)) {
        return {LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL, WheelForward, WheelBack,
                DPIAdd, DPIReduce, Custom2};
    }
    // Heron, egret, the Corvo family and unknown types.
    return {LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL, WheelForward, WheelBack, DPIAdd};
}
