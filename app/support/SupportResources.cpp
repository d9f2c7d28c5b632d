#include "app/support/SupportResources.h"

#include "shell/ShellResources.h"
#include "pages/PagesResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerSupportResources()
{
    Q_INIT_RESOURCE(support);
}

void initSupportResources()
{
    static const bool registered = (registerSupportResources(), true);
    Q_UNUSED(registered);
    initShellResources();
    initPagesResources();
}
