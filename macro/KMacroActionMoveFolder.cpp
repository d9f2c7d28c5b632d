/*
 * Menu action that keeps one folder's data, takes its text from the data's name, and passes the
 * stored data on through sigTriggered each time it is triggered.
 */
#include "macro/KMacroActionMoveFolder.h"

KMacroActionMoveFolder::KMacroActionMoveFolder() : QAction(nullptr)
{
    connect(this, &QAction::triggered, this, &KMacroActionMoveFolder::slotTriggered);
}

void KMacroActionMoveFolder::setData(const KMacroActionMoveFolderData &data)
{
    mData = data;
    setText(data.name);
}

void KMacroActionMoveFolder::slotTriggered(bool checked)
{
    Q_UNUSED(checked)
    emit sigTriggered(mData);
}
