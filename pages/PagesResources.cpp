#include "pages/PagesResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerPagesResources()
{
    Q_INIT_RESOURCE(pages);
    Q_INIT_RESOURCE(lighting);
}

void initPagesResources()
{
    static const bool registered = (registerPagesResources(), true);
    Q_UNUSED(registered);
}
