#pragma once

// Registers the pictures the account dialog and the personal centre name (resources/cloud.qrc,
// and the shell's close-button pictures). Resources in a static library are only linked in
// when something names them; both windows call this first.
void initCloudResources();
