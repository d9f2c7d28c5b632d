/*
 * Holds a row's item: setData stores it and refills the row through updateUI.
 */
#include "share/GSMListWidgetItem.h"

#include "share/SharingStyle.h"

GSMListWidgetItem::GSMListWidgetItem(QWidget *parent)
    : QWidget(parent)
{
    initShareResources();
}

void GSMListWidgetItem::setData(TransferModel model)
{
    m_model = std::move(model);
    updateUI();
}
