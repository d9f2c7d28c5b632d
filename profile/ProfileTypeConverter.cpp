/*
 * Rewrites a profile record in place so that it fits another mouse type. convertToMouseType runs
 * the steps in a fixed order. Each step compares record.mouseType, which stays the source type
 * throughout, with the target. The DPI steps share the dpi arrays: the level count is set from the
 * enable flags first, then the values are fitted to the target's range, and last the top two
 * levels may move down.
 */
#include "profile/ProfileTypeConverter.h"

#include "profile/DebugLog.h"
#include "profile/ProfileBuilders.h"

void ProfileTypeConverter::convertToMouseType(MouseCommonStruct &record, MouseType target) const
{
    // The level count is taken before the seven-to-five move and deliberately not recounted.
    convertKeys(record, target);
    convertLightParameter(record, target);
    convertOLED(record, target);
    convertDPINumber(record, target);
    convertListMacro(record);
    convertLightMode(record, target);
    convertDPIValues(record, target);
    moveLastTwoDPILevels(record, target);
}

void ProfileTypeConverter::convertKeys(MouseCommonStruct &record, MouseType target) const
{
    const QList<KeyEnumList> kept = getIntersectionKeyEnumList(
            getKeyEnumListByMouseType(record.mouseType), getKeyEnumListByMouseType(target));
    for (int button = 1; button <= MouseButtonParameterStruct::ButtonCount; ++button) {
        // A button is reset to the target's default unless both types list it. Buttons are
        // numbered from 1, while entry is indexed from 0.
        if (!kept.contains(KeyEnumList(button)))
            record.buttons.entry[button - 1] = makeDefaultMouseKeyParameter(button, target);
    }
}

void ProfileTypeConverter::convertLightParameter(MouseCommonStruct &record,
                                                 MouseType target) const
{
    const bool sourceLogoOnly = isLogoLightOnlyMouse(record.mouseType);
    const bool targetLogoOnly = isLogoLightOnlyMouse(target);
    // Only a change in logo-only status touches the wheel zone. Gaining a wheel light gives the
    // target's default, losing it zeroes all six bytes, and otherwise the wheel light is kept as
    // it was.
    if (sourceLogoOnly && !targetLogoOnly)
        record.wheelLight = getDefaultLightParameter(target);
    else if (!sourceLogoOnly && targetLogoOnly)
        record.wheelLight = makeLightZoneParameter(0, 0, 0, 0, 0, 0);
}

void ProfileTypeConverter::convertOLED(MouseCommonStruct &record, MouseType target) const
{
    const bool sourceOLED = isOLEDMouse(record.mouseType);
    const bool targetOLED = isOLEDMouse(target);
    if (!sourceOLED && targetOLED)
        record.oled.mode = ShowDPIValue;
    // Brightness and number reset to 100 and 7 unless both types have an OLED. The mode is reset
    // only when the target gains an OLED.
    if (!(sourceOLED && targetOLED)) {
        record.oled.brightness = 100;
        record.oled.number = 7;
    }
}

void ProfileTypeConverter::convertDPINumber(MouseCommonStruct &record, MouseType target) const
{
    const int levels = getMaxDPIGearByMouseType(target);
    // For a type without gear switching, every level of the target counts. Otherwise only the
    // non-zero enable bytes among the target's first levels count, so with five levels, enable {1,
    // 0, 1, 1, 0, 1, 1} gives 3.
    if (!isDPIGearSwitchMouse(target)) {
        record.dpi.number = std::uint8_t(levels);
        return;
    }
    int enabled = 0;
    for (int i = 0; i < levels; ++i) {
        if (record.dpi.enable[i] != 0)
            ++enabled;
    }
    record.dpi.number = std::uint8_t(enabled);
}

void ProfileTypeConverter::convertListMacro(MouseCommonStruct &record) const
{
    // Only a Corvo source clears the list-macro pointer and count; the target type plays no part
    // here.
    if (isCorvoMouse(record.mouseType)) {
        record.yaQiang.point = 0;
        record.yaQiang.number = 0;
    }
}

void ProfileTypeConverter::convertLightMode(MouseCommonStruct &record, MouseType target) const
{
    // Something changes only when a colour-intrigue source goes to a type without it. Then any
    // zone in ColorIntrigue mode falls back to LightCircle.
    if (!isColorIntrigueMouse(record.mouseType) || isColorIntrigueMouse(target))
        return;
    for (MCLightStruct *zone : {&record.logoLight, &record.wheelLight}) {
        if (zone->mode == ColorIntrigue)
            zone->mode = LightCircle;
    }
}

void ProfileTypeConverter::convertDPIValues(MouseCommonStruct &record, MouseType target) const
{
    // The loop runs over the source's level count, so levels beyond the target's count are fitted
    // to its range too, before the move that may bring levels 6 and 7 down.
    const int levels = getMaxDPIGearByMouseType(record.mouseType);
    const bool oneStep = isOneStepDPIMouse(target);
    int min = 0;
    int max = 0;
    int step = 0;
    int lowStep = 0;
    int highStep = 0;
    int threshold = 0;
    // Only the range variables of the chosen kind are filled; the others stay 0 and are not passed
    // on.
    if (oneStep)
        getOneStepDPIRange(target, min, max, step);
    else
        getTwoStepDPIRange(target, min, max, lowStep, highStep, threshold);

    for (int i = 0; i < levels; ++i) {
        if (oneStep) {
            record.dpi.value[i] = std::int16_t(adjustOneStepDPIValue(record.dpi.value[i], min,
                                                                     max, step));
        } else {
            record.dpi.value[i] = std::int16_t(adjustTwoStepDPIValue(
                    record.dpi.value[i], threshold, min, max, lowStep, highStep));
            debugLog(QStringLiteral("valuePointer ") + QString::number(record.dpi.value[i]));
        }
    }
}

void ProfileTypeConverter::moveLastTwoDPILevels(MouseCommonStruct &record,
                                                MouseType target) const
{
    // Runs only when the source has more DPI levels than the target.
    if (getMaxDPIGearByMouseType(record.mouseType) <= getMaxDPIGearByMouseType(target))
        return;
    int enabled = 0;
    // Counts only flags equal to 1, across all seven slots.
    for (int i = 0; i < 7; ++i) {
        if (record.dpi.enable[i] == 1)
            ++enabled;
    }
    // A five-level mouse would never reach levels 6 and 7, so bring that pair down.
    if (enabled != 2 || record.dpi.enable[5] != 1 || record.dpi.enable[6] != 1)
        return;
    // With enable {0, 0, 0, 0, 0, 1, 1}, the values of slots 6 and 7 overwrite slots 4 and 5, and
    // enable becomes {0, 0, 0, 1, 1, 0, 0}.
    record.dpi.value[3] = record.dpi.value[5];
    record.dpi.value[4] = record.dpi.value[6];
    record.dpi.enable[3] = 1;
    record.dpi.enable[4] = 1;
    record.dpi.enable[5] = 0;
    record.dpi.enable[6] = 0;
}
