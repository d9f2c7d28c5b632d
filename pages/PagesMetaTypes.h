#pragma once

// Registers, under the names the signals use, the argument types that the settings pages and
// bars carry through signals, so that queued and string-based connections can pass them.
// Called once at start-up, before the connections are made.
void registerPagesMetaTypes();
