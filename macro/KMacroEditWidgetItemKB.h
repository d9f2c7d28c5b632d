#pragma once

#include "macro/KMacroEditWidgetItem.h"

namespace Ui {
class KMacroEditWidgetItemKB;
}

// Tile of a key or mouse-button event: the key name or a mouse picture, and an arrow that
// tells a press from a release.
class KMacroEditWidgetItemKB : public KMacroEditWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroEditWidgetItemKB(QWidget *parent = nullptr);
    ~KMacroEditWidgetItemKB() override;

    // What the tile shows for a key code (short forms for long names).
    static QString keyCaption(int virtualKey);
    // Pixel size of a key caption of that many characters.
    static int captionPixelSize(int length);

public slots:
    void refreshCaption() override;
    void beginEdit() override;
    void setSelected(bool selected) override;

private:
    void setPressMarker(bool released);

    Ui::KMacroEditWidgetItemKB *ui;
};
