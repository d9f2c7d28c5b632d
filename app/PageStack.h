#pragma once

#include <QStackedWidget>

// The window's stack of pages. The form names it as a container of its own that takes its
// pages with addWidget, so that the form builds each page inside it, where the window's style
// sheet reaches the page from its first line: the pages of a form's QStackedWidget are built
// without a parent and moved in afterwards, which styled every page twice.
class PageStack : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;
};
