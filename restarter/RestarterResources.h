#pragma once

namespace Restarter {

// Registers the pictures compiled into this library; safe to call more than once.
void initRestarterResources();

} // namespace Restarter
