// Macro editor: recording and filling waiting tiles, tile clicks and tile-menu commands.
#include "macro/KMacroEditWidget.h"
#include "ui_KMacroEditWidget.h"

#include "macro/KMacroEditMenu.h"
#include "macro/KMacroEditWidgetItem.h"
#include "platform/keys/VirtualKeys.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Tips stay up for two seconds.
constexpr int TipMsec = 2000;
// A tile in this column or further right, out of 12, opens its menu to the left so the menu stays
// inside the grid.
constexpr int ColumnOpensLeft = 6;

// Keys the recorder leaves out: none, Clear, and the volume and media keys.
bool isSkippedKey(int code)
{
    return code == 0 || code == 0x0C || (code >= 0xAD && code <= 0xB3);
}

bool isRecordedButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

void showLimitTip()
{
    qDebug() << "最大长度,停止录制";
    GSMWidgetTipsCtl::instance().showTips(QObject::tr("录制达到最大长度"), GSMDialogTipsSuccess,
                                          TipMsec);
}

} // namespace

// ---- input ---------------------------------------------------------------------------------

void KMacroEditWidget::keyPressEvent(QKeyEvent *event)
{
    keyEvent(event, false);
}

void KMacroEditWidget::keyReleaseEvent(QKeyEvent *event)
{
    keyEvent(event, true);
}

void KMacroEditWidget::keyEvent(QKeyEvent *event, bool released)
{
    // Keys are always accepted, so they never reach the parent, even when nothing is recorded.
    event->accept();
    const int code = VirtualKeys::sidedFromKey(event->key(), event->modifiers(),
                                               event->nativeScanCode(), event->nativeVirtualKey());
    // Auto-repeat is dropped, so a held key records one press and one release.
    if (isSkippedKey(code) || !acceptInput || event->isAutoRepeat())
        return;
    recordResult(KMacroEditItemKey, code, released);
}

void KMacroEditWidget::mousePressEvent(QMouseEvent *event)
{
    // A recorded press is not passed to the base class and leaves the menu as it is. Other presses
    // close the menu.
    if (isRecordedButton(event->button()) && acceptInput) {
        recordResult(KMacroEditItemMouse, event->button(), false);
        return;
    }
    editMenu->closeMenu();
    QWidget::mousePressEvent(event);
}

void KMacroEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The release is recorded and also passed on to the base class.
    if (isRecordedButton(event->button()) && acceptInput)
        recordResult(KMacroEditItemMouse, event->button(), true);
    QWidget::mouseReleaseEvent(event);
}

bool KMacroEditWidget::focusNextPrevChild(bool next)
{
    // Returning false keeps Tab on this widget, so keyPressEvent receives it.
    if (acceptInput)
        return false;
    return QWidget::focusNextPrevChild(next);
}

void KMacroEditWidget::armRecordInput()
{
    // Focus moves to the edit area now. acceptInput opens only when the timer fires.
    armTimer.start();
    ui->mEditWidget->setFocus();
}

// ---- filling waiting tiles -----------------------------------------------------------------

bool KMacroEditWidget::refuseAtEventLimit()
{
    // Once 150 events and delays are counted, new tiles are refused and a tip is shown.
    if (eventCount < MaxEventCount)
        return false;
    showLimitTip();
    return true;
}

KMacroEditWidgetItem *KMacroEditWidget::insertItemAfter(int index, KMacroEditItemType type)
{
    // The new tile goes after an existing one. -1 is allowed and inserts at the front, which is
    // how the first tile of an empty grid is made.
    if (index >= items.size())
        return nullptr;
    if (refuseAtEventLimit())
        return nullptr;
    KMacroEditItemData data;
    data.type = type;
    KMacroEditWidgetItem *item = addTile(index + 1, data);
    // While recording, only one tile is made here, and the caller puts it on the waiting list
    // itself.
    if (type == KMacroEditItemKey && !recording) {
        // A key comes as a press and its release: two tiles wait for the next two events.
        KMacroEditWidgetItem *partner = addTile(index + 2, data);
        waitingItems.append(item);
        waitingItems.append(partner);
        ui->mOKBtn->setEnabled(false);
        armRecordInput();
    }
    return item;
}

void KMacroEditWidget::recordResult(int type, int value, bool released)
{
    // Input closes first and is reopened below only if another tile still waits.
    acceptInput = false;
    ui->mOKBtn->setEnabled(true);
    qDebug() << "================== recordResult " << type << value << released;
    // Input that arrives with nothing waiting only refreshes the grid.
    if (waitingItems.isEmpty()) {
        relayoutItems(true);
        acceptInput = false;
        return;
    }

    // Waiting tiles fill in order: after a key insert, the press tile fills first and its partner
    // next.
    KMacroEditWidgetItem *filled = waitingItems.takeFirst();
    KMacroEditItemData data = filled->itemData();
    data.value = value;
    data.type = type;
    data.released = released;
    filled->setItemData(data);

    // Over the limit the event is still written into its tile but not counted.
    if (eventCount > MaxEventCount)
        showLimitTip();
    else
        ++eventCount;
    qDebug() << "================== recordResult2 " << type << value << released << data.value
             << data.delay << items.size() << waitingItems.size();

    // The next waiting tile takes input at once, without the 100 ms timer, and OK stays disabled.
    if (!waitingItems.isEmpty()) {
        acceptInput = true;
        ui->mOKBtn->setEnabled(false);
        relayoutItems(true);
        return;
    }
    // An edit outside recording is not saved here. OK writes it.
    if (!recording) {
        relayoutItems(true);
        acceptInput = false;
        return;
    }

    // Recording: the pause since the previous event goes before the event just filled.
    // A refused tile means the limit is reached; the recording then ends and is saved.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The delay goes between the previous tile and the one just filled. With [A, B] and B just
    // filled, inserting after index 0 gives [A, delay, B]. The first recorded event has no delay
    // before it.
    if (items.size() >= 2) {
        KMacroEditWidgetItem *delay = insertItemAfter(items.size() - 2, KMacroEditItemDelay);
        if (!delay) {
            stopRecording();
            return;
        }
        KMacroEditItemData delayData = delay->itemData();
        // The first event gets 0, and a clock that went backward also gives 0.
        delayData.delay = lastEventTime.isValid() ? qMax<qint64>(0, lastEventTime.msecsTo(now)) : 0;
        delay->setItemData(delayData);
        ++eventCount;
    }
    lastEventTime = now;
    // Scrolls so the newest row stays visible: 96 tiles give (96-84)/12+1 = 2.
    if (items.size() > VisibleTiles)
        firstRow = (items.size() - VisibleTiles) / GridColumns + 1;
    relayoutItems(true);

    // The next waiting tile starts with the type just recorded. recordResult overwrites the type
    // with whatever input fills it.
    KMacroEditWidgetItem *next = insertItemAfter(items.size() - 1, KMacroEditItemType(type));
    if (!next) {
        stopRecording();
        return;
    }
    waitingItems.append(next);
    // Input stays open for the next event without waiting for the timer.
    acceptInput = true;

    if (eventCount > MaxEventCount) {
        showLimitTip();
        stopRecording();
    }
}

// ---- recording -----------------------------------------------------------------------------

void KMacroEditWidget::on_mStartRecodeBtn_clicked()
{
    if (recording)
        stopRecording();
    else
        startRecording();
}

void KMacroEditWidget::startRecording()
{
    // Counting restarts at zero, so the limit covers this recording's events and delays, not the
    // tiles already in the grid.
    eventCount = 0;
    recording = true;
    lastEventTime = QDateTime();
    ui->mStartRecodeBtn->setText(tr("停止录制"));
    relayoutItems(true);
    // The first waiting tile is appended after the last tile, or at index 0 when the grid is
    // empty.
    KMacroEditWidgetItem *first = insertItemAfter(items.size() - 1, KMacroEditItemKey);
    if (!first)
        return;
    waitingItems.append(first);
    armRecordInput();
    // Scrolling is locked for the whole recording.
    scrollBar->setEnabled(false);
}

void KMacroEditWidget::stopRecording()
{
    ui->mOKBtn->setEnabled(true);
    ui->mStartRecodeBtn->setText(tr("开始录制"));
    acceptInput = false;
    recording = false;
    armTimer.stop();
    if (!waitingItems.isEmpty())
        removeLastItems(1); // the waiting tile nothing filled
    waitingItems.clear();
    saveMacroFile(filePath);
    relayoutItems(true);
    scrollBar->setEnabled(true);
}

// ---- tile clicks and the tile menu ---------------------------------------------------------

void KMacroEditWidget::slotItemClicked(Qt::MouseButton button, KMacroEditWidgetItem *item)
{
    // A side button is no event a macro can hold: its number would read back as a key code.
    if (recording) {
        // While recording, tile clicks only record; they never select a tile or open the menu.
        if (isRecordedButton(button))
            recordResult(KMacroEditItemMouse, button, false);
        return;
    }
    // Outside recording, a click on a tile while one awaits input fills the waiting tile first.
    // Selection then goes on as usual.
    if (acceptInput && isRecordedButton(button))
        recordResult(KMacroEditItemMouse, button, false);

    selectTile(item);
    if (button == Qt::LeftButton) {
        editMenu->closeMenu();
    } else if (button == Qt::RightButton) {
        int placement = 0;
        // A tile in the last grid row opens the menu upward; a tile in a right-hand column opens
        // it to the left.
        if (item->getRow() == lastGridRow())
            placement |= KMacroEditMenu::PlaceUp;
        if (item->getColumn() >= ColumnOpensLeft)
            placement |= KMacroEditMenu::PlaceLeft;
        editMenu->showAt(item->getGridPos(), placement);
        editMenu->raise();
    }
}

void KMacroEditWidget::selectTile(KMacroEditWidgetItem *item)
{
    if (selectedItem)
        selectedItem->setSelected(false);
    selectedItem = item;
    if (item)
        item->setSelected(true);
}

void KMacroEditWidget::slotItemEdited(KMacroEditWidgetItem *item)
{
    Q_UNUSED(item)
    if (selectedItem)
        selectedItem->setSelected(false);
}

void KMacroEditWidget::slotMenuClicked(QString btnName)
{
    qDebug() << btnName << "clicked!";
    // Unknown command texts are ignored before edit mode is entered.
    KMacroEditItemType insertType = KMacroEditItemKey;
    if (btnName == QStringLiteral("按键"))
        insertType = KMacroEditItemKey;
    else if (btnName == QStringLiteral("延迟"))
        insertType = KMacroEditItemDelay;
    else if (btnName == QStringLiteral("坐标"))
        insertType = KMacroEditItemCoordinate;
    else if (btnName != QStringLiteral("删除") && btnName != QStringLiteral("修改"))
        return;
    // Every command enters edit mode, which shows OK and Cancel and hides the record controls.
    editMode = true;

    if (btnName == QStringLiteral("删除")) {
        // Only a tile that went lowers the count.
        const int index = items.indexOf(selectedItem);
        if (index >= 0) {
            removeItemAt(index);
            --eventCount;
        }
        selectedItem = nullptr;
        relayoutItems(true);
        return;
    }
    if (!selectedItem)
        return;
    if (btnName == QStringLiteral("修改")) {
        relayoutItems(true);
        selectedItem->setSelected(true);
        selectedItem->beginEdit();
        const int type = selectedItem->itemData().type;
        // Key and mouse tiles are changed by the next input, through the waiting list. Other tile
        // types are edited in place after beginEdit.
        if (type == KMacroEditItemKey || type == KMacroEditItemMouse) {
            waitingItems.append(selectedItem);
            ui->mOKBtn->setEnabled(false);
            armRecordInput();
        }
        return;
    }
    KMacroEditWidgetItem *old = selectedItem;
    // Inserts after the selected tile by its list index. A key insert adds a press tile and a
    // release tile, and both wait for input.
    KMacroEditWidgetItem *added = insertItemAfter(old->getListIndex(), insertType);
    if (!added)
        return;
    relayoutItems(true);
    old->setSelected(false);
    added->setSelected(true);
    added->beginEdit();
    // The inserted tile becomes the selection, so the next command acts on it.
    selectedItem = added;
}
