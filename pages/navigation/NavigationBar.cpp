/*
 * Creates one NavigationButton for each page from NavigationMainSetting to
 * NavigationPersonalCenter and relays their clicks as sig_buttonBePressed. Selection is handled in
 * highlightButton alone, which every path calls: it clears all the buttons, then selects the one
 * whose list index is the number.
 */
#include "pages/navigation/NavigationBar.h"

#include "pages/navigation/NavigationButton.h"
#include "ui_NavigationBar.h"

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NavigationBar)
{
    ui->setupUi(this);
    for (int number = NavigationMainSetting; number <= NavigationPersonalCenter; ++number) {
        auto *button = new NavigationButton(this, NavigationNumber(number));
        // Buttons sit 140 pixels apart, so page 3 starts at x 420; each button is 126 wide, which
        // leaves a 14-pixel gap.
        button->move(140 * number, 0);
        connect(button, &NavigationButton::sig_ButtonBePressed, this, &NavigationBar::slot_buttonBePress);
        // Buttons are appended in loop order, so a button's index in m_buttons equals its page
        // number, which highlightButton relies on.
        m_buttons.append(button);
    }
    m_currentNumber = NavigationMainSetting;
    highlightButton(NavigationMainSetting);
}

NavigationBar::~NavigationBar()
{
    delete ui;
}

void NavigationBar::setCurrentButton(const NavigationNumber &number)
{
    m_currentNumber = number;
    highlightButton(number);
}

void NavigationBar::showCurrentPage()
{
    highlightButton(m_currentNumber);
    emit sig_buttonBePressed(m_currentNumber, true);
}

void NavigationBar::showPage(NavigationNumber number)
{
    highlightButton(number);
    emit sig_buttonBePressed(number, false);
}

void NavigationBar::highlightButton(int number)
{
    for (NavigationButton *button : qAsConst(m_buttons))
        button->setSelected(false);
    if (number >= 0 && number < m_buttons.size())
        m_buttons.at(number)->setSelected(true);
}

void NavigationBar::slot_buttonBePress(NavigationNumber pressedButtonType)
{
    // The click does not change m_currentNumber.
    highlightButton(pressedButtonType);
    emit sig_buttonBePressed(pressedButtonType, true);
}
