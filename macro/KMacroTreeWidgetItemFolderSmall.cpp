/*
 * Compact folder row that only loads its form. Its refreshText does nothing, so it shows no name.
 */
#include "macro/KMacroTreeWidgetItemFolderSmall.h"
#include "ui_KMacroTreeWidgetItemFolderSmall.h"

KMacroTreeWidgetItemFolderSmall::KMacroTreeWidgetItemFolderSmall(QWidget *parent)
    : KMacroTreeWidgetItem(parent), ui(new Ui::KMacroTreeWidgetItemFolderSmall)
{
    ui->setupUi(this);
}

KMacroTreeWidgetItemFolderSmall::~KMacroTreeWidgetItemFolderSmall()
{
    delete ui;
}
