/*
 * Gives the button record its default state, converts a light zone's separate colour bytes to and
 * from one COLORREF, and registers the profile records with Qt's meta-type system.
 */
#include "profile/MouseCommonStruct.h"

MouseButtonParameterStruct::MouseButtonParameterStruct()
{
    // Every button starts on its own function: a mouse function with the button's id.
    for (int i = 0; i < ButtonCount; ++i) {
        entry[i].kind = 1;
        // Button n gets kind 1 (MouseKey) and value n, so entry 0 holds 1 and entry 13 holds 14.
        entry[i].value = std::uint8_t(i + 1);
        entry[i].modifier = 0;
        entry[i].extra = 0;
    }
}

LightColorZone lightZoneToColorZone(const MCLightStruct &zone)
{
    LightColorZone out;
    out.mode = zone.mode;
    out.speed = zone.speed;
    out.brightness = zone.brightness;
    out.color = makeColorRef(zone.red, zone.green, zone.blue);
    return out;
}

// Only the three colour bytes change; mode, brightness and speed stay as they were.
void setZoneColor(MCLightStruct &zone, COLORREF color)
{
    zone.red = colorRefRed(color);
    zone.green = colorRefGreen(color);
    zone.blue = colorRefBlue(color);
}

void registerProfileMetaTypes()
{
    // Must run before any queued signal carries these records, or Qt cannot copy them between
    // threads.
    qRegisterMetaType<LightColorParam>("LightColorParam");
    qRegisterMetaType<COLORREF>("COLORREF");
    qRegisterMetaType<MouseButtonParameterStruct>("MouseButtonParameterStruct");
    qRegisterMetaType<QList<MouseKeyStateAndString>>("QList<MouseKeyStateAndString>");
}
