#pragma once

#include "profile/KeyEnums.h"
#include "profile/MouseCommonStruct.h"

#include <QList>
#include <QMap>
#include <QWidget>

class MyPushButton;

namespace Ui {
class ShowMouseWidget;
}

// The connected model's picture with a dot on each of its buttons and a label with the
// button's current function. Hovering a label or dot lights the label and shows the model
// with that button pressed; a click asks for the key-setting dialog of that button.
class ShowMouseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShowMouseWidget(QWidget *parent = nullptr);
    ~ShowMouseWidget() override;

    // Places the type's labels and dots and shows its picture; others stay hidden.
    void setMouseType(int mouseType);
    // Fourteen entries in button order.
    void setButtonDataList(QList<MouseKeyStateAndString> list);

    MyPushButton *label(int button) const { return m_labels.value(button); }
    MyPushButton *dot(int button) const { return m_dots.value(button); }

signals:
    void sig_showKeySettingDialog(KeyEnumList key, MouseKeyStringState state, QString text);

private slots:
    void slot_changeMousePicture(int button, bool state);
    void slot_PushButtonBeHover(bool hoverState, int button);

private:
    void layoutButtons();
    void placeLabel(MyPushButton *label, int x, int y);
    void placeDot(MyPushButton *dot, int x, int y);
    void setDefaultMousePicture(int mouseType);

    Ui::ShowMouseWidget *ui;
    QMap<int, MyPushButton *> m_labels;
    QMap<int, MyPushButton *> m_dots;
    int m_mouseType = 0;
};
