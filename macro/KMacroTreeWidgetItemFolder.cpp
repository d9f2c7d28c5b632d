/*
 * Row for one library folder: a line edit with the folder's name, renamed in place, and a picture
 * label. Typing is capped through limitNameLength. Finishing the edit emits sig_item2 with the new
 * name unless the name is unchanged or too long; a too-long name is handed to refuseLongName along
 * with the previous name.
 */
#include "macro/KMacroTreeWidgetItemFolder.h"
#include "ui_KMacroTreeWidgetItemFolder.h"

#include "macro/MacroNameRules.h"

namespace {

// Compared with the shown name, so only a folder with exactly this name gets the other picture.
const QString DefaultFolderName = QStringLiteral("默认文件夹");

} // namespace

KMacroTreeWidgetItemFolder::KMacroTreeWidgetItemFolder(QWidget *parent)
    : KMacroTreeWidgetItem(parent), ui(new Ui::KMacroTreeWidgetItemFolder)
{
    ui->setupUi(this);
    connect(ui->mTitle, &QLineEdit::editingFinished, this,
            &KMacroTreeWidgetItemFolder::editingFinished);
    connect(ui->mTitle, &QLineEdit::textChanged, this, &KMacroTreeWidgetItemFolder::textChange);
}

KMacroTreeWidgetItemFolder::~KMacroTreeWidgetItemFolder()
{
    delete ui;
}

void KMacroTreeWidgetItemFolder::beginRename()
{
    beginNameEdit(ui->mTitle);
}

void KMacroTreeWidgetItemFolder::refreshText()
{
    ui->mTitle->setText(mData.name);
    if (mData.name == DefaultFolderName) {
        ui->label_2->setStyleSheet(QStringLiteral(
            "border-image: url(:/pictures/pictures/ab.png); background-color: transparent;"));
    }
}

void KMacroTreeWidgetItemFolder::textChange(const QString &text)
{
    limitNameLength(ui->mTitle, text);
}

void KMacroTreeWidgetItemFolder::editingFinished()
{
    ui->mTitle->setEnabled(false);
    const QString text = ui->mTitle->text();
    // An unchanged name emits nothing, so no rename on disk is attempted.
    if (text == mData.name)
        return;
    if (isNameTooLong(text)) {
        refuseLongName(ui->mTitle, mData.name);
        return;
    }
    // An empty name goes to the control too, whose rename then fails and keeps the folder.
    mData.name = text;
    emit sig_item2(mData);
}
