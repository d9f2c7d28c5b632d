#pragma once

#include "macro/KMacroEditItemData.h"

#include <QPoint>
#include <QWidget>

// One event tile of the macro editor. The editor creates, places, selects and deletes tiles;
// a tile only draws its record, reports presses and reports the end of an in-place edit.
class KMacroEditWidgetItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TileSize = 42;

    explicit KMacroEditWidgetItem(QWidget *parent = nullptr);

    // Storing does not redraw; refreshCaption does.
    KMacroEditItemData itemData() const { return mData; }
    void setItemData(const KMacroEditItemData &data) { mData = data; }

    int getListIndex() const { return listIndex; }
    void setListIndex(int index) { listIndex = index; }
    int getRow() const { return mData.row; }
    void setRow(int row) { mData.row = row; }
    int getColumn() const { return mData.column; }
    void setColumn(int column) { mData.column = column; }
    QPoint getGridPos() const { return gridPos; }
    void setGridPos(const QPoint &pos) { gridPos = pos; }

public slots:
    virtual void refreshCaption() = 0;
    virtual void beginEdit() {}
    virtual void setSelected(bool selected) { Q_UNUSED(selected) }

signals:
    void sigItemClicked(Qt::MouseButton button, KMacroEditWidgetItem *item);
    void sigItemEdited(KMacroEditWidgetItem *item);

protected:
    // Presses stay with the tile; releases travel on to the editor.
    void mousePressEvent(QMouseEvent *event) override;

    // Gives the background widget its picture; a style sheet is set only when it changes,
    // since every relayout redraws every visible tile.
    void setBackground(QWidget *background, const QString &picture);

    KMacroEditItemData mData;
    QPoint gridPos;
    int listIndex = 0;

private:
    QString backgroundPicture;
};

// Background pictures shared by the tiles.
extern const QString TileSelectedPicture;
extern const QString TileFramePicture; // delay and coordinate tiles
