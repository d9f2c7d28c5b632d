#include "profile/WidgetStyling.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

// Waits for the page's first show event: its window is styled by then, so each setter styles
// the widget it measures.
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
            m_fitTexts();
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
        fitTexts();
    else
        new FitOnFirstShow(page, std::move(fitTexts));
}
