/*
 * Row for one macro file: a line edit that shows the macro's name and can be renamed in place,
 * plus a share button that emits sig_item1. Typing is capped through limitNameLength. When editing
 * finishes, the text is checked and, if accepted, sig_item2 carries the new name to the control
 * that writes it.
 */
#include "macro/KMacroTreeWidgetItemFile.h"
#include "ui_KMacroTreeWidgetItemFile.h"

#include "macro/MacroNameRules.h"
#include "profile/TextFitting.h"

namespace {

// From this length on a name may not fit: it gets an elided placeholder and a tool tip.
constexpr int LongNameLength = 15;

} // namespace

KMacroTreeWidgetItemFile::KMacroTreeWidgetItemFile(QWidget *parent)
    : KMacroTreeWidgetItem(parent), ui(new Ui::KMacroTreeWidgetItemFile)
{
    ui->setupUi(this);
    connect(ui->mTitle, &QLineEdit::editingFinished, this, &KMacroTreeWidgetItemFile::editingFinished);
    connect(ui->mTitle, &QLineEdit::textChanged, this, &KMacroTreeWidgetItemFile::textChange);
}

KMacroTreeWidgetItemFile::~KMacroTreeWidgetItemFile()
{
    delete ui;
}

void KMacroTreeWidgetItemFile::beginRename()
{
    beginNameEdit(ui->mTitle);
}

void KMacroTreeWidgetItemFile::placeShareButton(int x, int y)
{
    ui->mShareBtn->move(x, y);
}

void KMacroTreeWidgetItemFile::refreshText()
{
    ui->mTitle->setText(mData.name);
    // A name of 15 characters or more, for example 16, also gets set as the placeholder and as the
    // tool tip.
    if (mData.name.size() >= LongNameLength) {
        setLineEditPlaceholderText(ui->mTitle, mData.name);
        ui->mTitle->setToolTip(plainToolTip(mData.name));
    }
}

void KMacroTreeWidgetItemFile::on_mShareBtn_clicked()
{
    emit sig_item1(mData);
}

void KMacroTreeWidgetItemFile::textChange(const QString &text)
{
    limitNameLength(ui->mTitle, text);
}

void KMacroTreeWidgetItemFile::editingFinished()
{
    ui->mTitle->setEnabled(false);
    const QString text = ui->mTitle->text();
    // A blank or spaces-only name is dropped and the old name is shown again, with nothing
    // emitted.
    if (text.trimmed().isEmpty()) {
        ui->mTitle->setText(mData.name);
        return;
    }
    if (!isNameTooLong(text)) {
        // An unchanged name emits nothing, so no write to disk and no tree rebuild follow.
        if (text != mData.name) {
            mData.name = text;
            emit sig_item2(mData);
        }
        return;
    }
    refuseLongName(ui->mTitle, mData.name);
}
