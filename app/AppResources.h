#pragma once

#include <QString>

// Registers the main window's pictures and the program's style sheet (resources/app.qrc).
// Resources in a static library are only linked in when something names them.
void initAppResources();

// The program's style sheet, ":/qss/qss/myStyle.qss", as UTF-8 text; empty when it cannot be
// read.
QString programStyleSheet();
