#pragma once

#include "pages/navigation/NavigationNumber.h"

#include <QPushButton>

// One page button of the navigation bar; a click reports its page number.
class NavigationButton : public QPushButton
{
    Q_OBJECT
public:
    NavigationButton(QWidget *parent, NavigationNumber number);

    void setSelected(bool selected);
    NavigationNumber navigationNumber() const { return m_number; }

signals:
    void sig_ButtonBePressed(NavigationNumber buttonType);

private slots:
    void slot_ButtonBePressed();

private:
    NavigationNumber m_number;
};
