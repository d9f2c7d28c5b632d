/*
 * Declares the tile widget, whose type, selected and selectable states are kept here and mirrored
 * onto the generated form.
 */
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class MouseWidget;
}

// One model tile of the firmware update dialog's row.
class MouseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MouseWidget(QWidget *parent = nullptr);
    ~MouseWidget() override;

    void init(int mouseType, bool selected, bool selectable);
    void setMouseType(int mouseType);
    void setSelected(bool selected);
    void setSelectable(bool selectable);
    int getMouseType() const { return m_mouseType; }
    bool isSelected() const { return m_selected; }
    bool isSelectable() const { return m_selectable; }

signals:
    // Carries the tile's own type after a click has selected it.
    void sig_OtherMouseBeGray(int);

private slots:
    void on_selectButton_clicked();

private:
    std::unique_ptr<Ui::MouseWidget> ui;
    int m_mouseType = 0;
    bool m_selected = false;
    // Tiles start selectable, so a tile built without init can still be clicked.
    bool m_selectable = true;
};
