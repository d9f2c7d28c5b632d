#pragma once

#include <QImage>

// The window's background picture (rounded corners, translucent outside them): the largest
// picture of the first paint. main has it decoded on another core while the application object
// and the pages are made; the window waits for it only when it first paints.
namespace WindowBackground {

// Starts decoding it on a thread of its own; once, before or after the application object exists.
void startDecoding();

// The picture, in its palette form or premultiplied. Decoded here when nothing started it;
// waits for a decoding that runs.
const QImage &image();

} // namespace WindowBackground
