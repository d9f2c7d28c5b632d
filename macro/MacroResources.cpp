#include "macro/MacroResources.h"

#include <QFile>
#include <QWidget>
#include <QtGlobal>

static void registerMacroResources()
{
    Q_INIT_RESOURCE(macro);
}

void initMacroResources()
{
    static const bool registered = (registerMacroResources(), true);
    Q_UNUSED(registered)
}

bool loadMacroTreeStyleSheet(QWidget *widget)
{
    initMacroResources();
    QFile file(QStringLiteral(":/qss/qss/KMacroTreeWidgetType.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    widget->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}
