// The style helpers sit below the shell.
#include "shell/TopBar.h"
