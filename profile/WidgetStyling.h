#pragma once

#include <functional>

class QWidget;

// The window's widgets are styled (polished by the style of their style sheets) as it first
// shows, except for the pages that are not on screen then: those are styled widget by widget
// as each is first shown, so that the pictures their style sheets name are decoded only then.
// GUI thread only.

// First thing in the constructor of such a page, before it has any widget: styles the page
// alone, so that the window's first show stops at it. A page built on its own is its own
// window and is styled whole when it shows, as any window.
void styleWidgetsWhenFirstShown(QWidget *page);

// Styles the widget now if its window is styled already. Styling sets the font and palette
// the style sheets give over what was set before, so code that measures a text in the
// widget's font or sets a palette on it calls this first: the widget is then styled before, as
// the window would have done had it styled the page with everything else.
void styleIfWindowStyled(QWidget *widget);

// Runs `work` once, when the page is first shown (its window styled by then); at once when it
// is on screen already. For what a page built into the window but not shown need not do yet:
// fitting its texts to the fonts its style sheets give (the text setters of TextFitting style
// each widget they measure), making rows nobody sees.
void runWhenFirstShown(QWidget *page, std::function<void()> work);
