#pragma once

#include "macro/KMacroTreeWidgetItemData.h"

#include <QWidget>

// The widget of one line of the macro library tree.
class KMacroTreeWidgetItem : public QWidget
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItem(QWidget *parent = nullptr);
    ~KMacroTreeWidgetItem() override;

    KMacroTreeWidgetItemData data() const { return mData; }
    // Stores the data and redraws; the row keeps its own type whatever `type` says.
    void setData(const QString &path, const QString &name, KMacroTreeWidgetItemType type);

public slots:
    virtual void beginRename() {}
    virtual void placeShareButton(int x, int y) { Q_UNUSED(x) Q_UNUSED(y) }
    virtual void refreshText() = 0;

signals:
    void sig_item1(KMacroTreeWidgetItemData data); // share
    void sig_item2(KMacroTreeWidgetItemData data); // rename
    void sig_item3(KMacroTreeWidgetItemData data);
    void sig_item4(KMacroTreeWidgetItemData data);

protected:
    // The type every row of this class has.
    virtual KMacroTreeWidgetItemType rowType() const = 0;

    KMacroTreeWidgetItemData mData;
};

// Row factory: 1 folder, 2 compact folder, 3 file, 4 compact file, 5 picker row; none for
// other types. The row has no parent: the tree takes it as an item widget.
KMacroTreeWidgetItem *createItemWidget(int type, const KMacroTreeWidgetItemData &data);

// Longest name a user can give a macro or a folder.
constexpr int MaxMacroNameLength = 8;
