/*
 * Compact file row that only loads its form. It shows no name and emits nothing.
 */
#include "macro/KMacroTreeWidgetItemFileSmall.h"
#include "ui_KMacroTreeWidgetItemFileSmall.h"

KMacroTreeWidgetItemFileSmall::KMacroTreeWidgetItemFileSmall(QWidget *parent)
    : KMacroTreeWidgetItem(parent), ui(new Ui::KMacroTreeWidgetItemFileSmall)
{
    ui->setupUi(this);
}

KMacroTreeWidgetItemFileSmall::~KMacroTreeWidgetItemFileSmall()
{
    delete ui;
}
