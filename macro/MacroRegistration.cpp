/*
 * Registers the macro data types under the names their signals use, including the list type
 * separately from its element type, then loads the library's resources.
 */
#include "macro/MacroRegistration.h"

#include "macro/KMacroEditItemData.h"
#include "macro/KMacroTreeWidgetItemData.h"
#include "macro/MacroResources.h"

void registerMacroLibrary()
{
    qRegisterMetaType<KMacroEditItemData>("KMacroEditItemData");
    qRegisterMetaType<QList<KMacroEditItemData>>("QList<KMacroEditItemData>");
    qRegisterMetaType<KMacroTreeWidgetItemData>("KMacroTreeWidgetItemData");
    qRegisterMetaType<KMacroActionMoveFolderData>("KMacroActionMoveFolderData");
    initMacroResources();
}
