#pragma once

// Registers the pictures of the pages' forms (resources/pages.qrc and resources/lighting.qrc).
// Resources in a static library are only linked in when something names them; every form that
// shows one of these pictures calls this before it is built.
void initPagesResources();
