#include "macro/KMacroTreeWidgetItemFileWithoutShare.h"
#include "ui_KMacroTreeWidgetItemFileWithoutShare.h"

#include <QDebug>

KMacroTreeWidgetItemFileWithoutShare::KMacroTreeWidgetItemFileWithoutShare(QWidget *parent)
    : KMacroTreeWidgetItem(parent), ui(new Ui::KMacroTreeWidgetItemFileWithoutShare)
{
    ui->setupUi(this);
    // Every click goes to the tree, so that the picker's limit of ticks always holds (the
    // box itself would tick a long name clicked beyond the cover).
    ui->checkBox->setAttribute(Qt::WA_TransparentForMouseEvents);
}

KMacroTreeWidgetItemFileWithoutShare::~KMacroTreeWidgetItemFileWithoutShare()
{
    delete ui;
}

bool KMacroTreeWidgetItemFileWithoutShare::isChecked() const
{
    return ui->checkBox->checkState() == Qt::Checked;
}

void KMacroTreeWidgetItemFileWithoutShare::refreshText()
{
    ui->checkBox->setText(mData.name);
}

void KMacroTreeWidgetItemFileWithoutShare::setChecked()
{
    ui->checkBox->setChecked(!ui->checkBox->isChecked());
    qDebug() << "KMacroTreeWidgetItemFileWithoutShare::setChecked" << mData.path;
}
