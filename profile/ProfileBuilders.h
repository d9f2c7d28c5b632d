#pragma once

#include "profile/KeyEnums.h"
#include "profile/MouseCommonStruct.h"

#include <QList>

// Builders of single button assignments and light zones, and the button-list intersection.

// The button's own function; button 10 of the colour-intrigue models cycles the DPI instead.
MouseButtonParameter makeDefaultMouseKeyParameter(int button, int mouseType);
// Any kind with its value and modifier byte (the extra word 0), as the device translators
// decode them.
MouseButtonParameter makeButtonParameter(int kind, int value, int modifier);
MouseButtonParameter makeMouseKeyParameter(int functionId);
MouseButtonParameter makeButtonKeyParameter(int virtualKey, int modifier);
MouseButtonParameter makeMediaKeyParameter(int mediaCode);
MouseButtonParameter makeListMacroKeyParameter();
MouseButtonParameter makeForbiddenKeyParameter();

MCLightStruct makeLightZoneParameter(int mode, int brightness, int speed, int red, int green,
                                     int blue);
MCLightStruct getDefaultLightParameter(int mouseType);

// Values of a, in a's order and with a's repetitions, that also occur in b.
QList<KeyEnumList> getIntersectionKeyEnumList(const QList<KeyEnumList> &a,
                                              const QList<KeyEnumList> &b);
