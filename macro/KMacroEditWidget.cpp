// Macro editor: construction, loading and saving, the grid and the mode controls. Recording,
// tile clicks and tile-menu commands are in KMacroEditWidgetInput.cpp.
#include "macro/KMacroEditWidget.h"
#include "ui_KMacroEditWidget.h"

#include "macro/KMacroEditMenu.h"
#include "macro/KMacroEditWidgetItem.h"
#include "macro/KMacroEditWidgetItemCoordinate.h"
#include "macro/KMacroEditWidgetItemDelay.h"
#include "macro/KMacroEditWidgetItemKB.h"
#include "macro/MacroRegistration.h"
#include "macro/MyIntValidator.h"
#include "profile/FileHelpers.h"
#include "profile/stores/MouseConfigControl.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QDebug>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Grid step is one tile plus a 10-pixel gap. The first tile's top-left corner is at (30,83) in
// this widget.
constexpr int TilePitch = KMacroEditWidgetItem::TileSize + 10;
constexpr int GridLeft = 30;
constexpr int GridTop = 83;

const QString CourseStyle =
    QStringLiteral("QWidget{background-image: url(:/pictures/pictures/hon_Course.png);}");

const QString ScrollBarStyle = QStringLiteral(
    "QScrollBar:vertical{background:transparent;width:3px;margin:0px;border:none;}"
    "QScrollBar::handle:vertical{background:#01c3e1;min-height:20px;}"
    "QScrollBar::handle:vertical:hover{background:#00B371;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}");

// Play-mode values as stored in the macro file. In the ignore-delay field, 2 means on and any
// other value means off.
enum MacroPlayMode { RepeatMode = 0, ToggleMode = 2, HoldMode = 4 };
constexpr int IgnoreDelayOn = 2;

} // namespace

KMacroEditWidget::KMacroEditWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::KMacroEditWidget)
{
    registerMacroLibrary();
    ui->setupUi(this);

    scrollBar = new QScrollBar(Qt::Vertical, this);
    scrollBar->move(668, 74);
    scrollBar->setFixedSize(3, 385);
    scrollBar->setStyleSheet(ScrollBarStyle);
    // These starting values last only until the first relayoutItems. With fewer than VisibleTiles
    // tiles, that call hides the bar.
    scrollBar->setMaximum(1);
    scrollBar->setValue(1);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &KMacroEditWidget::slot_sliderMoved);

    editMenu = new KMacroEditMenu(this);
    connect(editMenu, &KMacroEditMenu::sigBtnClicked, this, &KMacroEditWidget::slotMenuClicked);
    // The tile menu stays hidden until a tile is right-clicked.
    editMenu->closeMenu();

    // Repeat counts typed by hand are held to 1..maxRepeatTimes.
    validator = new MyIntValidator(1, maxRepeatTimes, this);
    ui->lineEdit_CycleNum->setValidator(validator);

    armTimer.setSingleShot(true);
    armTimer.setInterval(100);
    // Single shot: each armRecordInput opens the input once, 100 ms later.
    connect(&armTimer, &QTimer::timeout, this, [this] { acceptInput = true; });

    relayoutItems(true);
}

KMacroEditWidget::~KMacroEditWidget()
{
    delete ui;
}

// ---- loading and saving --------------------------------------------------------------------

void KMacroEditWidget::initWidgetByPath(QString path)
{
    // Reopening the same path does nothing. on_mCancelBtn_clicked clears filePath first to force a
    // reload.
    if (path == filePath)
        return;
    filePath = path;

    // Every recording, edit and scroll state is reset before the new file is read, so nothing of
    // the previous file carries over.
    removeAllItems();
    acceptInput = false;
    recording = false;
    editMode = false;
    firstRow = 0;
    selectedItem = nullptr;
    waitingItems.clear();
    armTimer.stop();
    ui->mStartRecodeBtn->setText(tr("开始录制"));
    ui->mOKBtn->setEnabled(true);
    scrollBar->setEnabled(true);
    editMenu->closeMenu();

    if (isFileExists(path)) {
        const QList<KMacroEditItemData> data = macroItemsToEditItems(
            jsonHandle.getMacroItemList(path), MouseConfigControl::instance()->getMouseType());
        // The count includes delay tiles, so it starts as the number of tiles loaded.
        eventCount = data.size();
        initWidgetByData(data);
    }
    loadMacroSettings(path);
    relayoutItems(true);
}

// Tiles are created hidden and appear only at the next relayoutItems(true). eventCount is not
// touched here.
void KMacroEditWidget::initWidgetByData(QList<KMacroEditItemData> data)
{
    removeAllItems();
    for (const KMacroEditItemData &record : qAsConst(data))
        addTile(items.size(), record);
}

void KMacroEditWidget::slotReloadView()
{
    initWidgetByPath(QString());
}

void KMacroEditWidget::loadMacroSettings(const QString &path)
{
    // Absent keys (and a file that is not there) read as repeat mode, once, with delays.
    // A missing file is not read at all: reading would leave an empty file in the library.
    const bool exists = isFileExists(path);
    const int ignoreDelay = exists ? jsonHandle.getIgnoreDelayTime(path) : 0;
    const int repeatTimes = exists ? jsonHandle.getRepeatTimes(path) : 1;
    const int macroType = exists ? jsonHandle.getMacroType(path) : RepeatMode;
    // With no file open, the controls show 1 repeat, delays on, and no play mode checked.
    if (path.isEmpty()) {
        ui->lineEdit_CycleNum->setText(QStringLiteral("1"));
        for (QAbstractButton *button : {ui->mIgnoreDelay, ui->mIgnoreDelayText})
            button->setChecked(false);
        setModePair(-1);
        return;
    }
    // Each option is a checkbox plus a checkable text, and both are kept in the same state.
    ui->mIgnoreDelay->setChecked(ignoreDelay == IgnoreDelayOn);
    ui->mIgnoreDelayText->setChecked(ignoreDelay == IgnoreDelayOn);
    ui->lineEdit_CycleNum->setText(QString::number(repeatTimes));
    // An unknown type is logged and leaves all three modes unchecked. checkedMacroType then saves
    // it back as repeat mode.
    if (macroType != RepeatMode && macroType != ToggleMode && macroType != HoldMode)
        qDebug() << "error: 未找到宏类型" << macroType;
    setModePair(macroType);
}

// Both the given path and the open file must exist. sigEditFinish goes out in every case, with an
// empty root path and the open file.
void KMacroEditWidget::saveMacroFile(const QString &path)
{
    // A file moved or deleted in the library meanwhile is not written: a write would bring it
    // back at its old place as a file without a name.
    if (!isFileExists(path) || !isFileExists(filePath)) {
        qDebug() << "saveMacroFile: no file" << path;
        emit sigEditFinish(QString(), filePath);
        return;
    }
    MacroCommonStruct macro;
    // The flag is written as 2 when on and 0 when off.
    macro.ignoreDelayTime = ui->mIgnoreDelay->isChecked() ? IgnoreDelayOn : 0;
    macro.macroType = checkedMacroType();
    macro.repeatTimes = repeatCount();
    // Events follow the tile list order, including tiles scrolled out of view.
    macro.items = editItemsToMacroItems(itemsData());
    // One save of the whole file: a failure (a full disk) leaves the old file whole rather
    // than new settings over old events.
    if (!jsonHandle.setMacroFileContent(path, macro, eventCount)) {
        qDebug() << "saveMacroFile: not written" << path;
        // The failure tip stays up for 2000 ms.
        GSMWidgetTipsCtl::instance().showTips(tr("文件写入失败"), GSMDialogTipsFail, 2000);
    }
    emit sigEditFinish(QString(), filePath);
}

QList<KMacroEditItemData> KMacroEditWidget::itemsData() const
{
    QList<KMacroEditItemData> data;
    data.reserve(items.size());
    // One record per tile, in list order, whether the tile is visible or not.
    for (const KMacroEditWidgetItem *item : items)
        data.append(item->itemData());
    return data;
}

// ---- tiles ---------------------------------------------------------------------------------

KMacroEditWidgetItem *KMacroEditWidget::createEditItem(KMacroEditItemType type, QWidget *parent)
{
    switch (type) {
    case KMacroEditItemKey:
    case KMacroEditItemMouse:
        // Key and mouse tiles share one tile class; the record's type tells them apart.
        return new KMacroEditWidgetItemKB(parent);
    case KMacroEditItemCoordinate:
        return new KMacroEditWidgetItemCoordinate(parent);
    case KMacroEditItemDelay:
        return new KMacroEditWidgetItemDelay(parent);
    }
    // An unknown type yields no tile, and addTile then returns nullptr.
    return nullptr;
}

KMacroEditWidgetItem *KMacroEditWidget::addTile(int index, const KMacroEditItemData &data)
{
    KMacroEditWidgetItem *item = createEditItem(KMacroEditItemType(data.type), this);
    if (!item)
        return nullptr;
    // The tile stays hidden until placeTilesInGrid gives it a place in the visible window.
    item->hide();
    item->setItemData(data);
    connect(item, &KMacroEditWidgetItem::sigItemClicked, this, &KMacroEditWidget::slotItemClicked);
    connect(item, &KMacroEditWidgetItem::sigItemEdited, this, &KMacroEditWidget::slotItemEdited);
    // An index equal to the list size appends the tile.
    items.insert(index, item);
    return item;
}

void KMacroEditWidget::removeItemAt(int index)
{
    // takeAt needs a valid index. The tile is also dropped from waitingItems and from the
    // selection, so neither keeps a pointer to it.
    KMacroEditWidgetItem *item = items.takeAt(index);
    waitingItems.removeAll(item);
    if (selectedItem == item)
        selectedItem = nullptr;
    item->hide();
    // deleteLater waits for the event loop, so a removal started from the tile's own signal does
    // not destroy it during that call.
    item->deleteLater();
}

void KMacroEditWidget::removeLastItems(int count)
{
    // Stops early if the list runs out before count tiles are gone.
    for (int i = 0; i < count && !items.isEmpty(); ++i)
        removeItemAt(items.size() - 1);
}

void KMacroEditWidget::removeAllItems()
{
    removeLastItems(items.size());
}

// ---- grid ----------------------------------------------------------------------------------

int KMacroEditWidget::maxFirstRow() const
{
    // Example: 100 tiles give (100-84)/12+1 = 2, and 84 tiles give 1, leaving one row of room past
    // the last tile.
    return (items.size() - VisibleTiles) / GridColumns + 1;
}

int KMacroEditWidget::lastGridRow() const
{
    // Example: 30 tiles give 30/12+1 = 3.
    return items.size() / GridColumns + 1;
}

void KMacroEditWidget::relayoutItems(bool placeTiles)
{
    const int n = items.size();
    // Below VisibleTiles tiles there is no scrolling. At VisibleTiles or more, the bar's range is
    // 0..maxFirstRow and it shows firstRow.
    if (n < VisibleTiles) {
        scrollBar->hide();
    } else {
        scrollBar->setMaximum(maxFirstRow());
        scrollBar->setValue(firstRow);
        scrollBar->show();
    }
    layoutButtons();
    if (placeTiles)
        placeTilesInGrid();
}

void KMacroEditWidget::layoutButtons()
{
    const int n = items.size();
    // In edit mode only OK and Cancel show; the record controls and the empty-grid picture are
    // hidden.
    if (editMode) {
        ui->mEditWidget->setStyleSheet(QString());
        ui->mRecordTip->hide();
        ui->mStartRecodeBtn->hide();
        ui->mCleanBtn->hide();
        ui->mCancelBtn->show();
        ui->mOKBtn->show();
        return;
    }
    ui->mCancelBtn->hide();
    ui->mOKBtn->hide();
    // With tiles present, the record button shows only while recording, as the stop button, and
    // Clean shows otherwise.
    if (n > 0) {
        ui->mStartRecodeBtn->setVisible(recording);
        ui->mCleanBtn->setVisible(!recording);
        ui->mRecordTip->hide();
        ui->mEditWidget->setStyleSheet(QString());
    } else {
        ui->mRecordTip->setVisible(recording);
        ui->mEditWidget->setStyleSheet(recording ? QString() : CourseStyle);
        ui->mStartRecodeBtn->setVisible(!filePath.isEmpty());
        ui->mCleanBtn->hide();
    }
}

void KMacroEditWidget::placeTilesInGrid()
{
    // All tiles are hidden first; only the window that starts at firstRow is shown again.
    for (KMacroEditWidgetItem *item : qAsConst(items))
        item->hide();
    // Example: firstRow 2 starts the window at tile 24.
    const int first = firstRow * GridColumns;
    for (int k = 0; k < VisibleTiles && first + k < items.size(); ++k) {
        KMacroEditWidgetItem *item = items.at(first + k);
        // 1-based column, the same as k % 12 + 1: k = 11 gives 12, and k = 12 gives 1. The row
        // counts from 1 inside the visible window.
        const int column = (k + 1) % GridColumns == 0 ? GridColumns : (k + 1) % GridColumns;
        const int row = k / GridColumns + 1;
        // Example: k = 13 sits in column 2, row 2, at (30 + TilePitch, 83 + TilePitch).
        const QPoint pos(GridLeft + (column - 1) * TilePitch, GridTop + (k / GridColumns) * TilePitch);
        item->move(pos);
        // The index in the full list, which menu inserts use to place a new tile after this one.
        item->setListIndex(first + k);
        item->setRow(row);
        item->setColumn(column);
        item->setGridPos(pos);
        item->refreshCaption();
        item->show();
    }
}

void KMacroEditWidget::wheelEvent(QWheelEvent *event)
{
    // With VisibleTiles or fewer tiles the wheel does nothing.
    if (items.size() <= VisibleTiles)
        return;
    // A zero or negative vertical delta scrolls down one row, up to the bar's maximum. A positive
    // delta scrolls up one row, down to 0.
    if (event->angleDelta().y() < 1)
        firstRow = qMin(firstRow + 1, scrollBar->maximum());
    else
        firstRow = qMax(firstRow - 1, 0);
    // The menu is closed because the tile it belongs to moves.
    editMenu->closeMenu();
    relayoutItems(true);
}

void KMacroEditWidget::slot_sliderMoved(int position)
{
    // Dragging is ignored while a tile awaits input or while recording.
    if (acceptInput || recording)
        return;
    firstRow = position;
    relayoutItems(true);
}

// ---- mode and repeat controls --------------------------------------------------------------

void KMacroEditWidget::setModePair(int macroType)
{
    // Any value other than the three modes unchecks all six controls.
    const bool repeat = macroType == RepeatMode;
    const bool toggle = macroType == ToggleMode;
    const bool hold = macroType == HoldMode;
    ui->mCycleNum->setChecked(repeat);
    ui->mCycleNumText->setChecked(repeat);
    ui->mKeySwitch->setChecked(toggle);
    ui->mKeySwitchText->setChecked(toggle);
    ui->mPlay->setChecked(hold);
    ui->mPlayText->setChecked(hold);
}

// The modes are checked in a fixed order; when none is checked, the result is repeat mode.
int KMacroEditWidget::checkedMacroType() const
{
    if (ui->mCycleNum->isChecked())
        return RepeatMode;
    if (ui->mKeySwitch->isChecked())
        return ToggleMode;
    if (ui->mPlay->isChecked())
        return HoldMode;
    return RepeatMode;
}

int KMacroEditWidget::repeatCount() const
{
    // Empty or non-numeric text reads as 0.
    return ui->lineEdit_CycleNum->text().toInt();
}

// A mode click is written to the file at once. relayoutItems(false) refreshes only the buttons and
// the scroll bar.
void KMacroEditWidget::on_mCycleNum_clicked()
{
    setModePair(RepeatMode);
    saveMacroFile(filePath);
    relayoutItems(false);
}

void KMacroEditWidget::on_mCycleNumText_clicked()
{
    on_mCycleNum_clicked();
}

void KMacroEditWidget::on_mKeySwitch_clicked()
{
    setModePair(ToggleMode);
    saveMacroFile(filePath);
    relayoutItems(false);
}

void KMacroEditWidget::on_mKeySwitchText_clicked()
{
    on_mKeySwitch_clicked();
}

void KMacroEditWidget::on_mPlay_clicked()
{
    setModePair(HoldMode);
    saveMacroFile(filePath);
    relayoutItems(false);
}

void KMacroEditWidget::on_mPlayText_clicked()
{
    on_mPlay_clicked();
}

void KMacroEditWidget::on_mIgnoreDelay_clicked()
{
    // The checkbox and its text are kept in step before saving.
    ui->mIgnoreDelayText->setChecked(ui->mIgnoreDelay->isChecked());
    saveMacroFile(filePath);
}

void KMacroEditWidget::on_mIgnoreDelayText_clicked()
{
    ui->mIgnoreDelay->setChecked(ui->mIgnoreDelayText->isChecked());
    saveMacroFile(filePath);
}

void KMacroEditWidget::on_mCycleUp_clicked()
{
    const int count = repeatCount();
    // At maxRepeatTimes the count stays and nothing is saved.
    if (count >= maxRepeatTimes)
        return;
    ui->lineEdit_CycleNum->setText(QString::number(count + 1));
    saveMacroFile(filePath);
    relayoutItems(true);
}

void KMacroEditWidget::on_mCycleDown_clicked()
{
    const int count = repeatCount();
    // The count never goes below 1, but the file is saved either way.
    if (count > 1)
        ui->lineEdit_CycleNum->setText(QString::number(count - 1));
    saveMacroFile(filePath);
    relayoutItems(true);
}

void KMacroEditWidget::on_lineEdit_CycleNum_editingFinished()
{
    // An empty field becomes 1 before it is saved.
    if (ui->lineEdit_CycleNum->text().isEmpty())
        ui->lineEdit_CycleNum->setText(QStringLiteral("1"));
    saveMacroFile(filePath);
}

// ---- OK, Cancel, Clean ---------------------------------------------------------------------

void KMacroEditWidget::on_mOKBtn_clicked()
{
    // OK is ignored while a tile awaits input. The button is also disabled then.
    if (acceptInput)
        return;
    // With no file open nothing is written, but edit mode still ends.
    if (!filePath.isEmpty())
        saveMacroFile(filePath);
    editMode = false;
    relayoutItems(true);
}

void KMacroEditWidget::on_mCancelBtn_clicked()
{
    ui->mOKBtn->setEnabled(true);
    const QString path = filePath;
    filePath.clear();
    // filePath was cleared above, so the early return in initWidgetByPath is passed and the file
    // is read again.
    initWidgetByPath(path); // drops the unsaved tile edits
    editMode = false;
    relayoutItems(true);
}

// Stops any recording or pending input, empties the grid and saves the file with no events.
void KMacroEditWidget::on_mCleanBtn_clicked()
{
    ui->mOKBtn->setEnabled(true);
    editMenu->closeMenu();
    editMode = false;
    acceptInput = false;
    recording = false;
    armTimer.stop();
    selectedItem = nullptr;
    firstRow = 0;
    removeAllItems();
    waitingItems.clear();
    saveMacroFile(filePath);
    relayoutItems(true);
}
