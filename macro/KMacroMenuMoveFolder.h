#pragma once

#include "macro/KMacroTreeWidgetItemData.h"

#include <QMenu>

// A folder with sub-folders in the "移动至" menu. Releasing the pointer on an empty part of
// the submenu chooses the folder itself.
class KMacroMenuMoveFolder : public QMenu
{
    Q_OBJECT

public:
    explicit KMacroMenuMoveFolder(QWidget *parent = nullptr);

    KMacroActionMoveFolderData data() const { return mData; }
    void setData(const KMacroActionMoveFolderData &data);

signals:
    void sigTriggered(KMacroActionMoveFolderData data);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    KMacroActionMoveFolderData mData;
};
