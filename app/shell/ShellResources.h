#pragma once

// Registers the shell's pictures (resources/shell.qrc). Resources in a static library are only
// linked in when something names them; every widget of the shell calls this first.
void initShellResources();
