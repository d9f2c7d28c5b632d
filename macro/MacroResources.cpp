#include "macro/MacroResources.h"

#include "style/StyleSheetHelpers.h"

#include <QtGlobal>

static void registerMacroResources()
{
    Q_INIT_RESOURCE(macro);
}

void initMacroResources()
{
    static const bool registered = (registerMacroResources(), true);
    Q_UNUSED(registered)
    // The ticks and arrows of the editor are the style library's pictures; asking it for a
    // picture path registers them.
    getDotNormalPicturePath();
}

bool loadMacroTreeStyleSheet(QWidget *widget)
{
    initMacroResources();
    return loadStyleSheet(widget, QStringLiteral(":/qss/qss/KMacroTreeWidgetType.qss"));
}
