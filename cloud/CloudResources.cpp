#include "cloud/CloudResources.h"

#include "shell/ShellResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerCloudResources()
{
    Q_INIT_RESOURCE(cloud);
}

void initCloudResources()
{
    static const bool registered = (registerCloudResources(), true);
    Q_UNUSED(registered);
    initShellResources();
}
