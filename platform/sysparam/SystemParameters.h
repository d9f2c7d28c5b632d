#pragma once

#include "platform/WinTypes.h"

#include <QString>

// The pointer speed and wheel scroll lines of the current user, standing in for the system's
// own pointer settings. Values are saved for the user (they read back in every later run) and
// handed to the desktop where it has a standard interface for them (DesktopPointerSettings);
// a desktop without one keeps only the saved value, which is no error.
//
// Saved in "SystemParameters.ini" of the user's configuration folder + "/CorvoDriver".
// Safe to call from any thread; calls are serialised.
namespace SystemParameters {

constexpr int kMinMouseSpeed = 1;
constexpr int kMaxMouseSpeed = 20;
constexpr int kDefaultMouseSpeed = 10;
constexpr UINT kMaxWheelScrollLines = 1000;
constexpr UINT kDefaultWheelScrollLines = 3;
// All bits set: one screen per wheel notch.
constexpr UINT kWheelPageScroll = 0xFFFFFFFFu;

// The saved value, or the default while none was ever saved (or the file is damaged).
// TRUE unless value is null.
BOOL getMouseSpeed(int *speed);
BOOL getWheelScrollLines(UINT *lines);

// Saves and applies; FALSE (nothing changed) for a value outside 1..20, or outside 1..1000
// and not kWheelPageScroll, or when the file cannot be written.
BOOL setMouseSpeed(int speed);
BOOL setWheelScrollLines(UINT lines);

QString filePath();

} // namespace SystemParameters
