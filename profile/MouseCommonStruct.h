#pragma once

#include "platform/WinTypes.h"
#include "profile/KeyEnums.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>

// The common profile record every part of the program agrees on, and the small records that
// travel beside it. Plain values: copied whole, passed freely between threads.

struct MCDPIStruct
{
    std::uint8_t gear = 0;   // current level, counted from 1
    std::uint8_t number = 0; // levels the model has (5 or 7)
    std::int16_t value[7] = {0, 0, 0, 0, 0, 0, 0};
    std::uint8_t enable[7] = {1, 1, 1, 1, 1, 1, 1};
};

// One light zone.
struct MCLightStruct
{
    std::uint8_t mode = 0; // LightMode
    std::uint8_t brightness = 1;
    std::uint8_t speed = 1; // breathing speed
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

struct OLEDStruct
{
    std::uint8_t mode = 7; // OLEDMode
    std::uint8_t brightness = 100;
    std::uint8_t number = 7; // picture number of the models that have one
};

// State of the list macro.
struct YaQiangStruct
{
    std::uint8_t point = 0;  // position byte, carried for the device layer
    std::uint8_t number = 0; // list macros in use, at most 4
};

#pragma pack(push, 1)

// One button assignment; the device translators read it field by field as five bytes.
struct MouseButtonParameter
{
    std::uint8_t kind = 0;     // MouseKeyType
    std::uint8_t value = 0;    // function id, virtual-key code, media code or macro reference
    std::uint8_t modifier = 0; // modifier bits 1 CTRL, 2 SHIFT, 4 ALT, 8 WIN, or macro byte
    std::uint16_t extra = 0;   // never stored in a configuration file

    friend bool operator==(const MouseButtonParameter &a, const MouseButtonParameter &b)
    {
        return a.kind == b.kind && a.value == b.value && a.modifier == b.modifier
               && a.extra == b.extra;
    }
    friend bool operator!=(const MouseButtonParameter &a, const MouseButtonParameter &b)
    {
        return !(a == b);
    }
};

// Entry n - 1 belongs to physical button n.
struct MouseButtonParameterStruct
{
    static constexpr int ButtonCount = 14;

    MouseButtonParameterStruct();

    MouseButtonParameter entry[ButtonCount];
};

// Light zone in the form the lighting page works with.
struct LightColorZone
{
    std::uint8_t mode = 0;
    std::uint8_t speed = 0;
    std::uint8_t brightness = 0;
    COLORREF color = 0;
};

struct LightColorParam
{
    LightColorZone wheel;
    LightColorZone logo;
};

#pragma pack(pop)

static_assert(sizeof(MouseButtonParameter) == 5, "button entry is five bytes");
static_assert(sizeof(MouseButtonParameterStruct) == 70, "button record is 14 entries of 5 bytes");
static_assert(sizeof(LightColorZone) == 7, "light zone is seven bytes");
static_assert(sizeof(LightColorParam) == 14, "light record is two zones");

struct MouseCommonStruct
{
    std::uint8_t reportRate = 0; // ReportRate; set by whoever fills the record
    MCDPIStruct dpi;
    MCLightStruct logoLight;
    MCLightStruct wheelLight; // only the Varen family has this zone
    OLEDStruct oled;
    MouseButtonParameterStruct buttons;
    YaQiangStruct yaQiang;
    std::uint8_t mouseType = 0; // MouseType the record was made for; set by the filler
};

// One button of the button list: its display state and text.
struct MouseKeyStateAndString
{
    MouseKeyStringState state = KeyStringState_Default;
    QString text;
};

LightColorZone lightZoneToColorZone(const MCLightStruct &zone);
void setZoneColor(MCLightStruct &zone, COLORREF color);

// Registers the records carried by queued signals between the device thread and the pages.
void registerProfileMetaTypes();

Q_DECLARE_METATYPE(LightColorParam)
Q_DECLARE_METATYPE(MouseButtonParameterStruct)
Q_DECLARE_METATYPE(MouseKeyStateAndString)
