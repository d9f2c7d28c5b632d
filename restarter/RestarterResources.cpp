#include "restarter/RestarterResources.h"

#include <QtGlobal>

// Resources in a static library are only linked when something names them.
static void registerRestarterResources()
{
    Q_INIT_RESOURCE(restarter);
}

namespace Restarter {

void initRestarterResources()
{
    static const bool registered = (registerRestarterResources(), true);
    Q_UNUSED(registered);
}

} // namespace Restarter
