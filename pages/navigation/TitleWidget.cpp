#include "pages/navigation/TitleWidget.h"

#include "ui_TitleWidget.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>

TitleWidget::TitleWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TitleWidget)
{
    ui->setupUi(this);
}

TitleWidget::~TitleWidget()
{
    delete ui;
}

// The window is the strip's own top-level widget, wherever the strip sits in it (or the strip
// itself when it stands alone).
void TitleWidget::mousePressEvent(QMouseEvent *event)
{
    qDebug() << "TitleWidget Press";
    m_pressed = true;
    const QPoint offset = event->globalPos() - window()->pos();
    m_offsetX = offset.x();
    m_offsetY = offset.y();
}

void TitleWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || event->buttons() == Qt::NoButton)
        return;
    const QPoint topLeft = event->globalPos() - QPoint(m_offsetX, m_offsetY);
    if (topLeft.manhattanLength() > QApplication::startDragDistance())
        window()->move(topLeft);
}

void TitleWidget::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    m_pressed = false;
}
