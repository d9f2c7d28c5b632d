#pragma once

#include <atomic>

// The MouseType of the device being handled. Only the device controller writes it (0 at the
// start of every open request, the model's type once its objects exist), in its own thread;
// the pages read it in the GUI thread, hence atomic.
extern std::atomic<int> currentMouseType;
