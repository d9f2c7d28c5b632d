#pragma once

#include "pages/navigation/NavigationNumber.h"

#include <QList>
#include <QWidget>

class NavigationButton;

namespace Ui {
class NavigationBar;
}

// The row of page buttons of the main window. It shows which page is current and reports
// clicks; the main window switches the pages and then tells the bar the current number.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);
    ~NavigationBar() override;

    // Remembers and highlights the number; reports nothing.
    void setCurrentButton(const NavigationNumber &number);
    // Highlights the remembered page again and reports it with reloadData true.
    void showCurrentPage();
    // Highlights the page and reports it with reloadData false, without remembering it.
    void showPage(NavigationNumber number);
    // Only button `number` selected; a number without a button leaves none selected.
    void highlightButton(int number);

signals:
    void sig_buttonBePressed(NavigationNumber buttonType, bool reloadData = false);

public slots:
    void slot_buttonBePress(NavigationNumber pressedButtonType);

private:
    Ui::NavigationBar *ui;
    QList<NavigationButton *> m_buttons;
    NavigationNumber m_currentNumber = NavigationMainSetting;
};
