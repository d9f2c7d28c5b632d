#include "shell/ShellResources.h"

#include "style/StyleSheetHelpers.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerShellResources()
{
    Q_INIT_RESOURCE(shell);
}

void initShellResources()
{
    static const bool registered = (registerShellResources(), true);
    Q_UNUSED(registered);
    // The loading wheel, battery and check-box pictures are the style helpers'; their first
    // picture call registers them.
    getLoadingPicturePath();
}
