/*
 * Builds fourteen labels and fourteen dots up front, one pair for each button 1 to 14, and shows
 * only the pairs the current type's layout table lists. Hover signals from either part of a pair
 * restyle the label and switch the widget's style sheet between the plain and the pressed picture.
 * A dot's click is routed through its label, so the dialog request always carries the label's
 * assignment. The pressed picture depends on the stored type, which setMouseType sets.
 */
#include "pages/mouse/ShowMouseWidget.h"

#include "pages/PagesResources.h"
#include "pages/mouse/ButtonLayout.h"
#include "pages/mouse/MyPushButton.h"
#include "style/StyleSheetHelpers.h"
#include "profile/DebugLog.h"
#include "profile/WidgetStyling.h"
#include "ui_ShowMouseWidget.h"

#include <QDebug>

namespace {
constexpr int FirstButton = 1;
constexpr int LastButton = 14;
} // namespace

ShowMouseWidget::ShowMouseWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ShowMouseWidget)
{
    // Built into the main settings page's stack, which shows it at once: styled, and the mouse
    // frame decoded, when the main settings page first shows it.
    styleWidgetsWhenFirstShown(this);
    initPagesResources();
    ui->setupUi(this);
    // The map keys 1 to 14 match ButtonLayoutEntry::button, so layout entries find their pair
    // directly.
    for (int button = FirstButton; button <= LastButton; ++button) {
        auto *label = new MyPushButton(this, button);
        label->resize(137, 20);
        label->hide();
        m_labels.insert(button, label);
    }
    for (int button = FirstButton; button <= LastButton; ++button) {
        auto *dot = new MyPushButton(this, button);
        dot->resize(14, 14);
        dot->hide();
        m_dots.insert(button, dot);
    }
    for (int button = FirstButton; button <= LastButton; ++button) {
        MyPushButton *label = m_labels.value(button);
        MyPushButton *dot = m_dots.value(button);
        for (MyPushButton *part : {label, dot}) {
            connect(part, &MyPushButton::sig_ChangeBackground, this, &ShowMouseWidget::slot_changeMousePicture);
            connect(part, &MyPushButton::sig_ButtonBeHover, this, &ShowMouseWidget::slot_PushButtonBeHover);
        }
        connect(label, &MyPushButton::sig_MouseButtonBeClicked, this, &ShowMouseWidget::sig_showKeySettingDialog);
        // The dot's own state and text are dropped; the label re-emits the click with its own
        // data.
        connect(dot, &MyPushButton::sig_MouseButtonBeClicked, label, &MyPushButton::slot_HoverButtonBeClicked);
    }
}

ShowMouseWidget::~ShowMouseWidget()
{
    delete ui;
}

void ShowMouseWidget::setMouseType(int mouseType)
{
    debugLogFunctionState(QStringLiteral("setMouseType"), 0);
    m_mouseType = mouseType;
    for (int button = FirstButton; button <= LastButton; ++button) {
        m_labels.value(button)->setMouseType(mouseType);
        m_dots.value(button)->setMouseType(mouseType);
    }
    layoutButtons();
    setDefaultMousePicture(mouseType);
}

void ShowMouseWidget::layoutButtons()
{
    // Everything is hidden first, so buttons of the previous type that have no entry in the new
    // table stay hidden.
    for (int button = FirstButton; button <= LastButton; ++button) {
        m_labels.value(button)->hide();
        m_dots.value(button)->hide();
    }
    const QList<ButtonLayoutEntry> entries = buttonLayoutForMouseType(m_mouseType);
    for (const ButtonLayoutEntry &entry : entries) {
        MyPushButton *label = m_labels.value(entry.button);
        label->show();
        placeLabel(label, labelX(entry), labelY(entry));
        // The label gets its side's dim style at once; the dot only records the side for later
        // restyles.
        label->setStyleSheet(getButtonLabelDimStyleSheet(entry.textOnRight));
        label->setTextOnRight(entry.textOnRight);
        MyPushButton *dot = m_dots.value(entry.button);
        dot->setTextOnRight(entry.textOnRight);
        dot->show();
        placeDot(dot, entry.dotX, entry.dotY);
    }
}

void ShowMouseWidget::placeLabel(MyPushButton *label, int x, int y)
{
    label->move(x, y);
}

void ShowMouseWidget::placeDot(MyPushButton *dot, int x, int y)
{
    dot->move(x, y);
}

void ShowMouseWidget::setDefaultMousePicture(int mouseType)
{
    const QString sheet = getMousePictureStyleSheet(mouseType);
    setStyleSheet(sheet);
    qDebug() << "setDefaultMousePicture" << sheet;
}

void ShowMouseWidget::setButtonDataList(QList<MouseKeyStateAndString> list)
{
    // List index i fills button i + 1; entries past the fourteenth are ignored, and a shorter list
    // leaves the later labels unchanged.
    for (int i = 0; i < list.size() && i < LastButton; ++i)
        m_labels.value(i + 1)->setButtonData(list.at(i).state, list.at(i).text);
}

void ShowMouseWidget::slot_PushButtonBeHover(bool hoverState, int button)
{
    // value() returns null for a number without a label, so such hovers do nothing.
    if (MyPushButton *label = m_labels.value(button))
        label->setHovered(hoverState);
}

void ShowMouseWidget::slot_changeMousePicture(int button, bool state)
{
    // Example: hovering button 10 shows the pressed picture named after DPIAdd; leaving restores
    // the type's plain picture.
    if (state)
        setStyleSheet(getMousePressedPictureStyleSheet(m_mouseType, pressedPicturePartName(m_mouseType, button)));
    else
        setStyleSheet(getMousePictureStyleSheet(m_mouseType));
}
