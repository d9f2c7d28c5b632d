/*
 * Maps each mouse type to a table of button positions on its picture, and works out label corners
 * from those entries. buttonLayoutForMouseType groups the types into six tables and returns an
 * empty list for any other type, so callers then show no buttons. labelX and labelY use an entry's
 * own label position when one is set. Otherwise they derive it from the dot: above it and, for
 * left-side text, shifted left by the label width plus a gap. pressedPicturePartName gives the
 * picture part for a button, with separate names for buttons 4 to 7 of the falcon family.
 */
#include "pages/mouse/ButtonLayout.h"

#include "profile/MouseType.h"

namespace {

using Entries = QList<ButtonLayoutEntry>;

// One table per picture layout; a label without a position of its own sits above its dot.
const Entries corvoLayout = {
    {1, 38, 96, true},
    {4, 38, 230, true},
    {5, 38, 275, true},
    {8, 433, 52, true, 447, 46},
    {2, 433, 85, true, 447, 78},
    {9, 433, 114, true, 447, 108},
    {3, 552, 202, false},
    {10, 552, 291, false},
};

// Entries with two extra values place their label explicitly: button 8's label sits at 452, 55
// beside its dot at 436, 61.
const Entries craneLayout = {
    {1, 33, 103, true},
    {4, 35, 278, true},
    {5, 35, 320, true},
    {10, 35, 148, true},
    {11, 35, 193, true},
    {12, 35, 235, true},
    {8, 436, 61, true, 452, 55},
    {2, 436, 92, true, 452, 86},
    {9, 435, 124, true, 452, 117},
    {3, 547, 209, false},
};

const Entries ospreyLayout = {
    {1, 35, 103, true},
    {4, 35, 278, true},
    {5, 35, 320, true},
    {12, 35, 148, true},
    {13, 35, 193, true},
    {14, 35, 235, true},
    {8, 436, 61, true, 452, 55},
    {2, 436, 92, true, 452, 86},
    {9, 435, 124, true, 452, 117},
    {3, 547, 209, false},
    {10, 547, 266, false},
    {11, 547, 298, false},
};

const Entries falconLayout = {
    {1, 35, 102, true},
    {4, 35, 234, true},
    {5, 35, 278, true},
    {6, 547, 259, false},
    {7, 547, 295, false},
    {8, 436, 61, true, 452, 55},
    {2, 436, 92, true, 452, 86},
    {9, 435, 124, true, 452, 117},
    {3, 547, 207, false},
    {10, 35, 148, true},
    {11, 35, 191, true},
};

const Entries ibisLayout = {
    {1, 31, 103, true},
    {4, 31, 235, true},
    {5, 31, 277, true},
    {6, 31, 147, true},
    {7, 31, 192, true},
    {8, 436, 61, true, 452, 55},
    {2, 436, 92, true, 452, 86},
    {9, 435, 124, true, 452, 117},
    {3, 547, 205, false},
    {10, 547, 262, false},
    {11, 547, 295, false},
};

const Entries heronLayout = {
    {1, 35, 150, true},
    {4, 35, 235, true},
    {5, 39, 273, true},
    {8, 436, 61, true, 452, 55},
    {2, 436, 92, true, 452, 86},
    {9, 435, 124, true, 452, 117},
    {3, 547, 207, false},
    {10, 547, 262, false},
};

// Part names by button 1 to 14.
const char *const partNames[] = {"LeftKey",      "MidKey",    "RightKey",  "ForwardKey", "BackKey",
                                 "Custom1",      "Custom2",   "WheelForward", "WheelBack", "DPIAdd",
                                 "DPIReduce",    "Custom2",   "Custom1",   "Custom3"};
// Buttons 4 to 7 of the falcon family.
const char *const falconSideNames[] = {"Custom1", "Custom2", "Custom3", "Custom4"};

} // namespace

QList<ButtonLayoutEntry> buttonLayoutForMouseType(int mouseType)
{
    // Returns a copy of the matching shared table; the default case yields an empty list.
    switch (mouseType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return corvoLayout;
    case 7:
    case 12:
        return craneLayout;
    case 8:
        return ospreyLayout;
    case 9:
    case 16:
    case 17:
        return falconLayout;
    case 10:
    case 14:
    case 15:
        return ibisLayout;
    case 11:
    case 13:
        return heronLayout;
    default:
        return {};
    }
}

// Example: corvo's button 3 has its dot at 552, 202, text on the left and no label position, so
// its label corner is 409, 182.
int labelX(const ButtonLayoutEntry &entry)
{
    if (entry.labelX >= 0)
        return entry.labelX;
    // A right-aligned label ends 6 pixels short of its dot.
    return entry.textOnRight ? entry.dotX : entry.dotX - 143;
}

int labelY(const ButtonLayoutEntry &entry)
{
    // Only a negative labelY falls back to the dot, placing the label 20 pixels above it.
    return entry.labelY >= 0 ? entry.labelY : entry.dotY - 20;
}

QString pressedPicturePartName(int mouseType, int button)
{
    // The falcon check comes first, so buttons 4 to 7 of those types get Custom1 to Custom4
    // instead of the general names; button 6, for example, gives Custom3.
    if (isFalconFamilyMouse(mouseType) && button >= 4 && button <= 7)
        return QLatin1String(falconSideNames[button - 4]);
    // Buttons 1 to 14 index partNames from zero, so button 10 gives DPIAdd; any other number
    // yields an empty string.
    if (button >= 1 && button <= 14)
        return QLatin1String(partNames[button - 1]);
    return QString();
}
