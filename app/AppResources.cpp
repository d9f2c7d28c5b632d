#include "app/AppResources.h"

#include <QFile>
#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace.
void initAppResources()
{
    Q_INIT_RESOURCE(app);
}

QString programStyleSheet()
{
    initAppResources();
    QFile file(QStringLiteral(":/qss/qss/myStyle.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
