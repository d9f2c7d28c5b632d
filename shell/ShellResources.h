#pragma once

// Registers the pictures the shell's forms name (resources/shell.qrc and the style helpers' ones). Resources in a static library are only
// linked in when something names them; every widget of the shell calls this first.
void initShellResources();
