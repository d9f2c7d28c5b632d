/*
 * Implements one clickable label or dot of the mouse picture, which restyles itself on hover and
 * reports clicks with its button number, display state and text. event() catches hover enter and
 * leave to switch between the lit and dim style sheets and emits two signals. setHovered applies
 * the same styles on request and also swaps a list macro's dot icon. setButtonData stores the
 * assignment that slot_Click later reports, and setTextOnRight only stores the side that the next
 * restyle uses.
 */
#include "pages/mouse/MyPushButton.h"

#include "style/BoldFont.h"
#include "style/StyleSheetHelpers.h"
#include "profile/TextFitting.h"

#include <QDebug>
#include <QEvent>
#include <QIcon>

MyPushButton::MyPushButton(QWidget *parent, int button)
    : QPushButton(parent)
    , m_button(button)
{
    setFocusPolicy(Qt::NoFocus);
    // The application's style sheet gives these labels their font.
    setProperty("mouseKeyButton", true);
    setAttribute(Qt::WA_Hover, true);
    // m_textOnRight still holds its default here, so the first style assumes right-hand text until
    // the side is set and the button is restyled.
    setStyleSheet(getButtonLabelDimStyleSheet(m_textOnRight));
    connect(this, &QPushButton::clicked, this, &MyPushButton::slot_Click);
}

void MyPushButton::setMouseType(int mouseType)
{
    m_mouseType = mouseType;
}

void MyPushButton::setButtonData(MouseKeyStringState state, const QString &text)
{
    m_state = state;
    m_text = text;
    // Both macro states get the dot icon; every other state clears the icon.
    const bool macro = state == KeyStringState_Macro || state == KeyStringState_ListMacro;
    setIcon(macro ? QIcon(getDotNormalPicturePath()) : QIcon());
    setButtonText(text);
}

void MyPushButton::setButtonText(const QString &text)
{
    setFont(getBoldFont());
    setPushButtonText(this, text, 1.0);
    qDebug() << "setButtonText" << text;
}

void MyPushButton::setTextOnRight(bool textOnRight)
{
    m_textOnRight = textOnRight;
}

void MyPushButton::setHovered(bool hovered)
{
    // Only list macros swap the icon; plain macros keep the normal dot.
    if (m_state == KeyStringState_ListMacro)
        setIcon(QIcon(hovered ? getDotPressedPicturePath() : getDotNormalPicturePath()));
    setStyleSheet(hovered ? getButtonLabelStyleSheet(m_textOnRight) : getButtonLabelDimStyleSheet(m_textOnRight));
}

void MyPushButton::slot_Click()
{
    // The stored int is cast to KeyEnumList; the state and text are those of the last
    // setButtonData, or the default state and an empty text.
    emit sig_MouseButtonBeClicked(KeyEnumList(m_button), m_state, m_text);
}

void MyPushButton::slot_HoverButtonBeClicked(KeyEnumList, MouseKeyStringState, QString)
{
    // A click on the dot counts as a click on its label, with the label's assignment.
    slot_Click();
}

bool MyPushButton::event(QEvent *event)
{
    // Other events pass straight through, and the base handler also runs for hover events, so
    // QPushButton's own handling is kept.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        const bool hovered = event->type() == QEvent::HoverEnter;
        setStyleSheet(hovered ? getButtonLabelStyleSheet(m_textOnRight)
                              : getButtonLabelDimStyleSheet(m_textOnRight));
        // Both signals go out on enter and on leave: one switches the picture, the other restyles
        // the matching label.
        emit sig_ChangeBackground(m_button, hovered);
        emit sig_ButtonBeHover(hovered, m_button);
    }
    return QPushButton::event(event);
}
