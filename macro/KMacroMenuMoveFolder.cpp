#include "macro/KMacroMenuMoveFolder.h"

#include "macro/MacroResources.h"

#include <QMouseEvent>

KMacroMenuMoveFolder::KMacroMenuMoveFolder(QWidget *parent) : QMenu(parent)
{
    loadMacroTreeStyleSheet(this);
}

void KMacroMenuMoveFolder::setData(const KMacroActionMoveFolderData &data)
{
    mData = data;
    setTitle(data.name);
}

void KMacroMenuMoveFolder::mouseReleaseEvent(QMouseEvent *event)
{
    // QMenu itself triggers an action under the pointer; triggering it here as well would
    // move the item twice.
    if (!actionAt(event->pos()))
        emit sigTriggered(mData);
    QMenu::mouseReleaseEvent(event);
}
