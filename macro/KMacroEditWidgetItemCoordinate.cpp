/*
 * Cursor-position tile with a line edit each for X and Y. Each field has a label in front of it,
 * and both are shifted by the digit count of the value so the pair looks centred. beginEdit
 * enables both fields, and editing ends only when focus has left both. At that point any in-range
 * values are stored, the fields are disabled, the caption is redrawn and sigItemEdited is emitted.
 * Selection swaps the background between the selected and frame pictures.
 */
#include "macro/KMacroEditWidgetItemCoordinate.h"
#include "ui_KMacroEditWidgetItemCoordinate.h"

#include <QIntValidator>

namespace {

// slotEditFinish keeps the previous coordinate when the typed value's magnitude is above this.
constexpr int MaxStoredCoordinate = 9999;

// Left edge of the "X:" / "Y:" label for a value of that width.
int labelLeft(int value)
{
    // Examples: 5 gives 8, 42 gives 5, 123 gives 0, -3 gives 5 and -42 gives 0. The field is then
    // placed 15 pixels right of this edge.
    if (value < -9)
        return 0;
    if (value < 0)
        return 5;
    if (value <= 9)
        return 8;
    if (value <= 99)
        return 5;
    return 0;
}

} // namespace

KMacroEditWidgetItemCoordinate::KMacroEditWidgetItemCoordinate(QWidget *parent)
    : KMacroEditWidgetItem(parent), ui(new Ui::KMacroEditWidgetItemCoordinate)
{
    ui->setupUi(this);
    // One validator, owned by the tile, is shared by both fields.
    auto *validator = new QIntValidator(-999, 999, this);
    for (QLineEdit *field : {ui->mX, ui->mY}) {
        field->setValidator(validator);
        connect(field, &QLineEdit::returnPressed, this,
                &KMacroEditWidgetItemCoordinate::returnPressed);
        connect(field, &QLineEdit::editingFinished, this,
                &KMacroEditWidgetItemCoordinate::slotEditFinish);
        connect(field, &QLineEdit::textChanged, this,
                &KMacroEditWidgetItemCoordinate::textChanged);
    }
    setSelected(false);
}

KMacroEditWidgetItemCoordinate::~KMacroEditWidgetItemCoordinate()
{
    delete ui;
}

void KMacroEditWidgetItemCoordinate::refreshCaption()
{
    // Coordinates are floating point shown with up to six significant digits, while the label
    // offset uses their truncated integer value.
    ui->mX->setText(QString::number(mData.x, 'g', 6));
    ui->mY->setText(QString::number(mData.y, 'g', 6));
    centreField(ui->labelX, ui->mX, int(mData.x));
    centreField(ui->labelY, ui->mY, int(mData.y));
}

void KMacroEditWidgetItemCoordinate::centreField(QLabel *label, QLineEdit *field, int value)
{
    const int x = labelLeft(value);
    label->move(x, label->y());
    field->move(x + 15, field->y());
}

void KMacroEditWidgetItemCoordinate::textChanged(const QString &str)
{
    // Only the focused field is being typed in, so only it is re-centred on each change. Partial
    // text such as "-" converts to 0.
    if (ui->mX->hasFocus())
        centreField(ui->labelX, ui->mX, str.toInt());
    else if (ui->mY->hasFocus())
        centreField(ui->labelY, ui->mY, str.toInt());
}

void KMacroEditWidgetItemCoordinate::beginEdit()
{
    ui->mX->setEnabled(true);
    ui->mY->setEnabled(true);
    ui->mX->setFocus();
    ui->mX->selectAll();
}

void KMacroEditWidgetItemCoordinate::setSelected(bool selected)
{
    setBackground(ui->mBg, selected ? TileSelectedPicture : TileFramePicture);
}

void KMacroEditWidgetItemCoordinate::returnPressed()
{
    slotEditFinish();
}

void KMacroEditWidgetItemCoordinate::slotEditFinish()
{
    // Text that does not parse converts to 0, which is then stored like any other value.
    const int x = ui->mX->text().toInt();
    const int y = ui->mY->text().toInt();
    if (qAbs(x) <= MaxStoredCoordinate)
        mData.x = x;
    if (qAbs(y) <= MaxStoredCoordinate)
        mData.y = y;
    // Moving from X to Y is still one edit.
    if (ui->mX->hasFocus() || ui->mY->hasFocus())
        return;
    // Reached only once neither field has focus, because editingFinished from either field arrives
    // here.
    ui->mX->setEnabled(false);
    ui->mY->setEnabled(false);
    refreshCaption();
    emit sigItemEdited(this);
}
