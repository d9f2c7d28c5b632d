/*
 * Builds single button assignments and light zones in the byte form the device structs hold, and
 * intersects two button lists. Every button builder goes through makeButtonParameter, which
 * narrows each int to a byte and clears the extra word. The light builder narrows all six zone
 * bytes the same way, and the default light picks its brightness by model family.
 */
#include "profile/ProfileBuilders.h"

#include "profile/DebugLog.h"
#include "profile/MouseType.h"

#include <QDebug>

MouseButtonParameter makeButtonParameter(int kind, int value, int modifier)
{
    MouseButtonParameter p;
    // Narrowing to std::uint8_t keeps the value modulo 256, so 300 is stored as 44.
    p.kind = std::uint8_t(kind);
    p.value = std::uint8_t(value);
    p.modifier = std::uint8_t(modifier);
    p.extra = 0;
    return p;
}

MouseButtonParameter makeDefaultMouseKeyParameter(int button, int mouseType)
{
    // Only DPIAdd on a colour-intrigue model is remapped, to DPILoop; every other button keeps its
    // own number as the function value.
    if (button == DPIAdd && isColorIntrigueMouse(mouseType))
        return makeButtonParameter(MouseKey, DPILoop, 0);
    return makeButtonParameter(MouseKey, button, 0);
}

MouseButtonParameter makeMouseKeyParameter(int functionId)
{
    return makeButtonParameter(MouseKey, functionId, 0);
}

MouseButtonParameter makeButtonKeyParameter(int virtualKey, int modifier)
{
    return makeButtonParameter(ButtonKey, virtualKey, modifier);
}

MouseButtonParameter makeMediaKeyParameter(int mediaCode)
{
    return makeButtonParameter(MediaKey, mediaCode, 0);
}

MouseButtonParameter makeListMacroKeyParameter()
{
    return makeButtonParameter(ListMacroKey, 0, 0);
}

MouseButtonParameter makeForbiddenKeyParameter()
{
    return makeButtonParameter(ForbiddenKey, 0, 0);
}

MCLightStruct makeLightZoneParameter(int mode, int brightness, int speed, int red, int green,
                                     int blue)
{
    MCLightStruct zone;
    zone.mode = std::uint8_t(mode);
    zone.brightness = std::uint8_t(brightness);
    zone.speed = std::uint8_t(speed);
    zone.red = std::uint8_t(red);
    zone.green = std::uint8_t(green);
    zone.blue = std::uint8_t(blue);
    return zone;
}

MCLightStruct getDefaultLightParameter(int mouseType)
{
    // The Osprey and Crane families keep the starting 9 and the Heron family gets 4. Every default
    // zone is a blue (0, 0, 255) LightCircle at speed 5.
    int brightness = 9;
    if (isOspreyMouse(mouseType) || isCraneFamilyMouse(mouseType))
        brightness = 9;
    else if (isHeronFamilyMouse(mouseType))
        brightness = 4;
    return makeLightZoneParameter(LightCircle, brightness, 5, 0, 0, 255);
}

QList<KeyEnumList> getIntersectionKeyEnumList(const QList<KeyEnumList> &a,
                                              const QList<KeyEnumList> &b)
{
    debugLogFunctionState(QStringLiteral("getIntersectionKeyEnumList"), 0);
    QList<KeyEnumList> result;
    // Each value of a is kept once for every time it occurs in a, so a = {3, 3, 5} with b = {3}
    // gives {3, 3}.
    for (KeyEnumList key : a) {
        if (b.contains(key))
            result.append(key);
    }
    qDebug() << "getIntersectionKeyEnumList" << a << b << result;
    return result;
}
