#include "profile/WidgetStyling.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

void styleAllAndFit(QWidget *page, const std::function<void()> &fitTexts)
{
    for (QWidget *widget : page->findChildren<QWidget *>())
        widget->ensurePolished();
    fitTexts();
}

// Waits for the page's first show event (its widgets are shown, so styled, by then; the
// hidden ones are styled here) and goes.
class FitOnFirstShow : public QObject
{
public:
    FitOnFirstShow(QWidget *page, std::function<void()> fitTexts)
        : QObject(page), m_page(page), m_fitTexts(std::move(fitTexts))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::Show) {
            m_page->removeEventFilter(this);
            styleAllAndFit(m_page, m_fitTexts);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_page;
    std::function<void()> m_fitTexts;
};

} // namespace

void styleWidgetsWhenFirstShown(QWidget *page)
{
    if (page->parentWidget())
        page->ensurePolished();
}

void styleIfWindowStyled(QWidget *widget)
{
    if (widget->window()->testAttribute(Qt::WA_WState_Polished))
        widget->ensurePolished();
}

void fitTextsWhenFirstShown(QWidget *page, std::function<void()> fitTexts)
{
    if (page->isVisible())
        styleAllAndFit(page, fitTexts);
    else
        new FitOnFirstShow(page, std::move(fitTexts));
}
