#pragma once

#include "device/tovik/TranslateStructTovik.h"
#include "profile/MouseType.h"

#include <memory>

// The record translator of a Tovik model: 9 and 17 Falcon, 10, 14 and 15 Ibis, 16 Merlin;
// null for every other type.
std::unique_ptr<TranslateStructTovik> createTovikTranslator(MouseType type);
