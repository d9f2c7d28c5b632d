#pragma once

#include "device/common/USBDriverManger.h"
#include "profile/MouseType.h"

#include <memory>

enum class ModelFamily { None, Corvo, Varen, Falcon, Ibis, Merlin };

// Which manager class serves a mouse type: 2..6 Corvo, 9 and 17 Falcon, 10, 14, 15 Ibis,
// 16 Merlin, every other type from 2 to 17 Varen; outside 2..17 none.
ModelFamily modelManagerFamily(int type);

// A new manager for the type, created without parent; null for a type outside 2..17 (the
// caller reports a failed open).
std::unique_ptr<USBDriverManger> createModelManager(MouseType type);
