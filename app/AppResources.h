#pragma once

// Registers the main window's pictures and the program's style sheet (resources/app.qrc).
// Resources in a static library are only linked in when something names them.
void initAppResources();
