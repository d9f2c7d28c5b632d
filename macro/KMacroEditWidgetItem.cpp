/*
 * Base behaviour shared by the editor tiles. A press is accepted and reported with its button and
 * the tile itself. The background widget's style sheet is replaced only when the requested picture
 * differs from the last one applied.
 */
#include "macro/KMacroEditWidgetItem.h"

#include <QMouseEvent>

const QString TileSelectedPicture =
    QStringLiteral(":/pictures/pictures/hong_anjianbeijing_press.png");
const QString TileFramePicture =
    QStringLiteral(":/pictures/pictures/hong_anjiankuang_normal.png");


KMacroEditWidgetItem::KMacroEditWidgetItem(QWidget *parent) : QWidget(parent)
{
}

void KMacroEditWidgetItem::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit sigItemClicked(event->button(), this);
}

void KMacroEditWidgetItem::setBackground(QWidget *background, const QString &picture)
{
    // Repeated calls with the same picture return here, so the style sheet is not reparsed.
    if (picture == backgroundPicture)
        return;
    backgroundPicture = picture;
    background->setStyleSheet(QStringLiteral("QWidget{border-image: url(%1);}").arg(picture));
}
