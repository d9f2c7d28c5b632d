#include "pages/PagesMetaTypes.h"

#include "pages/navigation/NavigationNumber.h"
#include "platform/WinTypes.h"
#include "profile/KeyEnums.h"
#include "profile/TransferModel.h"

#include <QList>
#include <QMetaType>

void registerPagesMetaTypes()
{
    qRegisterMetaType<NavigationNumber>("NavigationNumber");
    // The DPI lists cross to the device thread; the others reach the main window's slots.
    qRegisterMetaType<QList<DWORD>>("QList<DWORD>");
    qRegisterMetaType<QList<BOOL>>("QList<BOOL>");
    qRegisterMetaType<KeyEnumList>("KeyEnumList");
    qRegisterMetaType<MouseKeyStringState>("MouseKeyStringState");
    qRegisterMetaType<ItemType>("ItemType");
}
