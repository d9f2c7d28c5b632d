#pragma once

#include <QHash>
#include <QPoint>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class KMacroEditMenu;
}

// The small floating menu beside a right-clicked tile: delete, change, and (on hover over
// "添加") insert a key, a delay or a cursor position after the tile.
class KMacroEditMenu : public QWidget
{
    Q_OBJECT

public:
    // Bits of the placement: open upward, open to the left.
    enum Placement { PlaceUp = 1, PlaceLeft = 2 };

    explicit KMacroEditMenu(QWidget *parent = nullptr);
    ~KMacroEditMenu() override;

    bool isExpanded() const { return expanded; }

public slots:
    void slotBtnClicked(QAbstractButton *button);
    void showAt(const QPoint &anchor, int placement);
    void closeMenu();
    void collapse();
    void setExpanded(bool expand);
    void placeButtons(const QPoint &anchor, int placement);

signals:
    // The command's source text: "删除", "修改", "按键", "延迟" or "坐标".
    void sigBtnClicked(const QString &btnName);

private:
    void applyPlacement();
    void setAddButtonPictures(bool mirrored);

    Ui::KMacroEditMenu *ui;
    QButtonGroup *buttonGroup;
    QHash<QAbstractButton *, QString> commands;
    QPoint menuPos;
    QPoint anchorPos;
    int placement = 0;
    bool expanded = false;
};
