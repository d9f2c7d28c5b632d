#pragma once

#include "profile/WidgetStyling.h"

#include <QStackedWidget>

// A stack of pages in a form. The form names it as a container of its own that takes its pages
// with addWidget, so that the form builds each page inside it, where the style sheets of the
// window reach the page from its first line: the pages of a form's QStackedWidget are built
// without a parent and moved in afterwards, which styled each page twice.
class PageStack : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;
};

// A page of a PageStack whose widgets are styled, and the pictures they name decoded, only when
// the page is first shown (see styleWidgetsWhenFirstShown): the stack shows its first page as
// soon as it has it, which would style the page's widgets while the form is built.
class StyledWhenShownPage : public QWidget
{
public:
    explicit StyledWhenShownPage(QWidget *parent = nullptr) : QWidget(parent) { styleWidgetsWhenFirstShown(this); }
};
