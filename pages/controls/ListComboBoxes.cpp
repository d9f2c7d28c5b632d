/*
 * Builds the two fixed-list combo boxes. Each constructor fills parallel text and id lists and
 * hands them to MyComboBox::setItems once, together with the row size. The font size box also
 * overrides itemText, so the face shows any id as its number.
 */
#include "pages/controls/ListComboBoxes.h"

#include "profile/MouseType.h"

#include <QLineEdit>

LightModeComboBox::LightModeComboBox(QWidget *parent, int mouseType)
    : MyComboBox(parent)
{
    QList<QString> texts{tr("灯光常亮"), tr("呼吸模式"), tr("Apm呼吸模式"), tr("光谱循环")};
    // Row order is not id order: the "关闭灯光" row always comes last with id 4, so a mouse with the
    // extra row lists ids 0, 1, 2, 3, 5, 4.
    QList<int> ids{0, 1, 2, 3};
    if (isColorIntrigueMouse(mouseType)) {
        texts << tr("幻彩模式");
        ids << 5;
    }
    texts << tr("关闭灯光");
    ids << 4;
    setItems(texts, ids, 222, 28);
}

FontSizeComboBox::FontSizeComboBox(QWidget *parent)
    : MyComboBox(parent)
{
    QList<QString> texts;
    QList<int> ids;
    // The sizes run 150, 168, … 312, which is ten rows, since (312 - 150) / 18 = 9 steps.
    for (int size = 150; size <= 312; size += 18) {
        texts << QString::number(size);
        ids << size;
    }
    setItems(texts, ids, 124, 28);
    // Only the face text is set here, so currentId() still returns 0 until setCurrentId is called
    // or a row is chosen.
    lineEdit()->setText(texts.first());
}

QString FontSizeComboBox::itemText(int id) const
{
    // Because the text comes from the number, setCurrentId can show a size that has no row, such
    // as 200.
    return QString::number(id);
}
