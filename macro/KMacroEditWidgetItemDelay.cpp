/*
 * Delay tile holding a single line edit limited to 0..MaxDelayMs. The pause is shown scaled to
 * milliseconds, seconds, minutes or hours. beginEdit enables the field and sets the editing flag.
 * The first editingFinished after that stores the typed whole milliseconds, redraws the caption
 * and emits sigItemEdited.
 */
#include "macro/KMacroEditWidgetItemDelay.h"
#include "ui_KMacroEditWidgetItemDelay.h"

#include <QIntValidator>

KMacroEditWidgetItemDelay::KMacroEditWidgetItemDelay(QWidget *parent)
    : KMacroEditWidgetItem(parent), ui(new Ui::KMacroEditWidgetItemDelay)
{
    ui->setupUi(this);
    ui->mDelay->setValidator(new QIntValidator(0, MaxDelayMs, this));
    connect(ui->mDelay, &QLineEdit::editingFinished, this,
            &KMacroEditWidgetItemDelay::slotEditFinish);
    setSelected(false);
}

KMacroEditWidgetItemDelay::~KMacroEditWidgetItemDelay()
{
    delete ui;
}

void KMacroEditWidgetItemDelay::refreshCaption()
{
    const double d = mData.delay;
    QString number;
    QString unit;
    // Examples: 800 stays "800" in milliseconds, 1500 shows "1.50" seconds, and 90000 shows "1.50"
    // minutes.
    if (d < 1000) {
        number = QString::number(d, 'g', 6);
        unit = tr("毫秒");
    } else if (d < 60000) {
        number = QString::number(d / 1000, 'f', 2);
        unit = tr("秒");
    } else if (d < 3600000) {
        number = QString::number(d / 60000, 'f', 2);
        unit = tr("分");
    } else {
        number = QString::number(d / 3600000, 'f', 2);
        unit = tr("小时");
    }
    ui->mDelay->setText(number);
    ui->label->setText(unit);
}

void KMacroEditWidgetItemDelay::beginEdit()
{
    ui->mDelay->setEnabled(true);
    ui->mDelay->setFocus();
    ui->mDelay->selectAll();
    editing = true;
}

void KMacroEditWidgetItemDelay::setSelected(bool selected)
{
    setBackground(ui->mBg, selected ? TileSelectedPicture : TileFramePicture);
}

void KMacroEditWidgetItemDelay::slotEditFinish()
{
    // Only the first editingFinished after beginEdit stores and emits. Later ones, such as one
    // caused by losing focus, return here.
    if (!editing)
        return;
    editing = false;
    ui->mDelay->setEnabled(false);
    // The text is taken as milliseconds whatever unit was shown before editing began.
    mData.delay = ui->mDelay->text().toInt();
    refreshCaption();
    emit sigItemEdited(this);
}
