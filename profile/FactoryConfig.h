#pragma once

#include "profile/MouseCommonStruct.h"

// The factory configuration of each model ("OriginalFile/Config0.json"): the record every new
// configuration starts from and the factory reset writes into the mouse. The program ships no
// installer, so a missing factory file is made at start-up from the model's defaults; an
// existing one is never touched.

// The model's defaults: 1000 Hz, the first of its DPI levels, default lights (the wheel zone off
// on a model without one) and buttons.
MouseCommonStruct makeFactoryProfile(int type);

// Writes the factory file of every model that has none. False when one could not be written
// (the others are still written).
bool installMissingFactoryConfigs();
