/*
 * Registers NavigationNumber under its own name for queued and string-based connections.
 */
#include "pages/PagesMetaTypes.h"

#include "pages/navigation/NavigationNumber.h"

void registerPagesMetaTypes()
{
    qRegisterMetaType<NavigationNumber>("NavigationNumber");
}
