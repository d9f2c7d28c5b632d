#pragma once

// Hands pointer settings to the running desktop where a standard interface for them exists.
// Today that is the pointer speed of desktops that keep it in the
// "org.gnome.desktop.peripherals.mouse" settings schema; wheel lines have no such interface.
// Where none exists the call does nothing and that is not an error. Blocks for at most
// kApplyWaitMs; call it off the GUI thread.
namespace DesktopPointerSettings {

constexpr int kApplyWaitMs = 3000;

// speed 1..20, 10 being the neutral middle.
void applyMouseSpeed(int speed);

// The desktop's own scale for a speed: -1.0 (slowest) to 1.0, 0 at 10.
double desktopSpeedFor(int speed);

} // namespace DesktopPointerSettings
