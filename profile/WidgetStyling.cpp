/*
 * Puts off styling and other work on a page until it is first shown. runWhenFirstShown either runs
 * the work at once or hands it to a one-shot event filter that is a child of the page.
 */
#include "profile/WidgetStyling.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

// Waits for the page's first show event: its window is styled by then.
class RunOnFirstShow : public QObject
{
public:
    RunOnFirstShow(QWidget *page, std::function<void()> work)
        : QObject(page), m_page(page), m_work(std::move(work))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::Show) {
            m_page->removeEventFilter(this);
            m_work();
            // deleteLater rather than delete, because the object is still inside its own
            // eventFilter call. Being a child of the page, it also dies with a page that is never
            // shown.
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_page;
    std::function<void()> m_work;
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

void runWhenFirstShown(QWidget *page, std::function<void()> work)
{
    if (page->isVisible())
        work();
    else
        new RunOnFirstShow(page, std::move(work));
}
