#include "app/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace.
void initAppResources()
{
    Q_INIT_RESOURCE(app);
}
