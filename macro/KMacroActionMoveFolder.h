#pragma once

#include "macro/KMacroTreeWidgetItemData.h"

#include <QAction>

// An entry of the "移动至" menu: a folder without sub-folders, or the library root ("/").
class KMacroActionMoveFolder : public QAction
{
    Q_OBJECT

public:
    KMacroActionMoveFolder();

    KMacroActionMoveFolderData data() const { return mData; }
    void setData(const KMacroActionMoveFolderData &data);

signals:
    void sigTriggered(KMacroActionMoveFolderData data);

public slots:
    void slotTriggered(bool checked);

private:
    KMacroActionMoveFolderData mData;
};
