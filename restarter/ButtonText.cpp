#include "restarter/ButtonText.h"

#include <QAbstractButton>
#include <QDebug>
#include <QFontMetrics>

namespace Restarter {

void setButtonText(QAbstractButton *button, const QString &text, double widthFactor)
{
    const int width = int(button->width() * widthFactor);
    // For a 200-pixel button with factor 1.0, the limit is 160, so text 160 pixels or wider is
    // elided to fit 160.
    const int limit = int(0.8 * width);
    const QFontMetrics metrics(button->font());
    QString shown = text;
    if (metrics.horizontalAdvance(text) >= limit)
        shown = metrics.elidedText(text, Qt::ElideRight, limit);
    qDebug() << "setButtonText" << text;
    button->setText(shown);
    button->setToolTip(text);
}

} // namespace Restarter
