/*
 * Builds a list panel from its form: the list gets no horizontal scroll bar and a thin vertical
 * one, and row clicks reach on_clickItem.
 */
#include "share/GSMViewSmartConfig.h"

#include "profile/WidgetStyling.h"
#include "ui_GSMViewSmartConfig.h"

#include <QScrollBar>

GSMViewSmartConfig::GSMViewSmartConfig(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GSMViewSmartConfig)
{
    // A panel that slides in over the window on demand: styled when it first does.
    styleWidgetsWhenFirstShown(this);
    ui->setupUi(this);
    ui->m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ui->m_listWidget, &QListWidget::clicked, this, &GSMViewSmartConfig::on_clickItem);
    // Only the vertical bar is restyled: 4 pixels wide, no arrow buttons because their lines are
    // zero high, and a handle kept between 20 and 40 pixels tall.
    ui->m_listWidget->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width: 4px; background: transparent; margin: 0;}"
        "QScrollBar::groove:vertical{background: transparent;}"
        "QScrollBar::handle:vertical{background: rgba(27,102,115,25%); border-radius: 2px;"
        " min-height: 20px; max-height: 40px;}"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0;}"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background: transparent;}"));
}

GSMViewSmartConfig::~GSMViewSmartConfig() = default;

void GSMViewSmartConfig::on_clickItem(QModelIndex index)
{
    // The clicked index is accepted and dropped: a click sets no state and emits no signal.
    Q_UNUSED(index)
}
