#pragma once

#include "profile/KeyEnums.h"

#include <QString>

// Stored words of the configuration codes. Every conversion is total: unknown codes and
// unknown words map to fixed fallbacks, which existing configuration files rely on.
// Comparisons are exact and case-sensitive.

QString mouseKeyTypeToString(int type);        // unknown: "Error"
int stringToMouseKeyType(const QString &text); // unknown: 1

QString keyEnumToString(int key);                         // unknown: "DisableKey"
int stringToKeyEnum(const QString &text, int fallback);   // unknown: fallback

QString lightModeToString(int mode);        // unknown: "ContinueLight"
int stringToLightMode(const QString &text); // unknown: 1

QString mediaKeyToString(int code);        // unknown: "MeidaError"
int stringToMediaKey(const QString &text); // unknown: 0x2E

QString oledModeToString(int mode);        // unknown: "ShowDPIValue"
int stringToOLEDMode(const QString &text); // unknown: 1

// JsonHandle::reportRateToText forwards here.
QString reportRateToText(int rate);         // unknown: "Hz1000"
int stringToReportRate(const QString &text); // unknown: 3

// Device and control code maps.
int turnGunShootLightModeToCommon(int code);
int turnCommonLightModeToGunShoot(int mode);
int lightModeToComboIndex(int mode);
int comboIndexToLightMode(int row);
int reportRateToInterval(int rate);
int intervalToReportRate(int interval);
// A report interval (ms) a mouse may hold: 1, 2, 4 or 8.
bool isKnownReportInterval(int interval);
int varenOldMacroIndexToButton(int slot);
int tovikOldMacroIndexToButton(int slot);
