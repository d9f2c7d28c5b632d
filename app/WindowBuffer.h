#pragma once

#include "app/BackgroundTask.h"

#include <memory>

class QWidget;

// A top-level window's drawing buffer, made before the window first shows and touched page by
// page on a spare core while the rest of the window is built. Under X11 the buffer is shared
// memory whose every page costs a fault on its first touch: for the main window some 900 pages,
// 15-20 ms on the way to its first paint otherwise. Nothing may draw into the window before the
// task returned is joined. Null when the window has no buffer of its own to prepare.
std::unique_ptr<BackgroundTask> prepareWindowBuffer(QWidget *window);
