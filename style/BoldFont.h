#pragma once

#include <QFont>

// The bold face of the program's Chinese font, for texts that must stand out (button
// labels of the mouse picture, titles).
QFont getBoldFont();
// The same family at normal weight, underlined: texts that act as links.
QFont getUnderlineFont();
