#pragma once

// The OLED screen mode last chosen while the screen was on: "OLEDState" in
// "OLEDStateRecord.ini" of the application directory, so that switching the screen on again
// (also in a later run) brings that mode back. Read afresh on every call.

// 2 (show the APM) and 3 (show the picture) as stored; anything else, a missing key or file,
// 1 (show the DPI).
int readOLEDState();
// A failed write is only logged: the chooser still shows the mode the user picked.
void writeOLEDState(int state);
