#pragma once

#include "profile/KeyEnums.h"

#include <QPushButton>
#include <QString>

// A label or a dot of the mouse picture for one physical button. Hovering lights it and
// reports the hover, so that the picture can show the button pressed; a click reports the
// button with the assignment the label shows.
class MyPushButton : public QPushButton
{
    Q_OBJECT
public:
    MyPushButton(QWidget *parent, int button);

    void setMouseType(int mouseType);
    // Labels only: the assignment's display state and text.
    void setButtonData(MouseKeyStringState state, const QString &text);
    void setTextOnRight(bool textOnRight);
    // Hovered (lit) or resting look; a list macro also swaps its icon.
    void setHovered(bool hovered);

    int button() const { return m_button; }
    MouseKeyStringState state() const { return m_state; }
    QString displayText() const { return m_text; }
    bool isTextOnRight() const { return m_textOnRight; }

signals:
    void sig_MouseButtonBeClicked(KeyEnumList key, MouseKeyStringState state, QString text);
    void sig_ChangeBackground(int button, bool mousePictureState);
    void sig_ButtonBeHover(bool isHover, int button);

public slots:
    void slot_Click();
    void slot_HoverButtonBeClicked(KeyEnumList key, MouseKeyStringState state, QString text);

protected:
    bool event(QEvent *event) override;

private:
    void setButtonText(const QString &text);

    int m_button;
    int m_mouseType = -1;
    bool m_textOnRight = true;
    MouseKeyStringState m_state = KeyStringState_Default;
    QString m_text;
};
