/*
 * Thin tree widget that loads the macro resources when it is built and logs its construction and
 * destruction. Every itemClicked is re-emitted as sigSelectItem.
 */
#include "macro/KMacroTreeWidget.h"

#include "macro/MacroResources.h"

#include <QDebug>

KMacroTreeWidget::KMacroTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    initMacroResources();
    qDebug() << "+ KTreeWidget";
    connect(this, &QTreeWidget::itemClicked, this, &KMacroTreeWidget::onSelectItem);
}

KMacroTreeWidget::~KMacroTreeWidget()
{
    qDebug() << "- KTreeWidget";
}

void KMacroTreeWidget::onSelectItem(QTreeWidgetItem *item, int column)
{
    emit sigSelectItem(item, column);
}
