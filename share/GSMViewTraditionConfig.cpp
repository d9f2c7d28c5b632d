/*
 * Keeps one mouse type's configurations as three row-aligned lists. m_entries holds the data, the
 * QListWidget holds one sized placeholder item per row, and m_rows holds the row widget, which
 * stays null until makeRowsInView or row() builds it. updateWidgetData refills all three from the
 * configuration files, and insertEntry and removeRow keep them in step; m_itemsByName maps a name
 * to its item for setCurrentItemByTitle. Row buttons lead to sharing, to deletion behind a warning
 * dialog, and to a delayed rebuild. Two geometry animations slide widgetMain in and out, and the
 * panel hides when the slide out ends.
 */
#include "share/GSMViewTraditionConfig.h"

#include "profile/DebugLog.h"
#include "profile/PathHelpers.h"
#include "profile/WidgetStyling.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseOLEDControl.h"
#include "share/GSMDialogWarning.h"
#include "share/GSMListWidgetItemWithText.h"
#include "share/SharingStyle.h"
#include "style/StyleSheetHelpers.h"

#include "ui_GSMViewTraditionConfig.h"

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

namespace {

// Entries with this name go first when the list is rebuilt from files; all others are appended in
// the order the files are visited.
const QString DefaultConfigName = QStringLiteral("默认配置");
// Between Folded and Shown, the right edge stays at x 343 while the left edge moves from 343 to 0,
// so the panel grows leftward from the window's right side.
const QRect Shown(0, 0, 343, 519);
const QRect Folded(343, 0, 0, 519);
constexpr int SlideMsec = 300;

} // namespace

GSMViewTraditionConfig::GSMViewTraditionConfig(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GSMViewTraditionConfig)
{
    // A panel that slides in over the window on demand: styled when it first does.
    styleWidgetsWhenFirstShown(this);
    initShareResources();
    ui->setupUi(this);
    ui->m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    loadStyleSheet(ui->m_listWidget, QStringLiteral(":/qss/ListWidget-Main.qss"));
    connect(ui->m_listWidget, &QListWidget::clicked, this, &GSMViewTraditionConfig::on_clickItem);
    // With uniform sizes the view takes one row's size for all of them, so laying out hundreds of
    // placeholder items stays cheap.
    ui->m_listWidget->setUniformItemSizes(true);
    // Rows get their widgets as they come into view: scrolled to, or the list shown or resized.
    connect(ui->m_listWidget->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &GSMViewTraditionConfig::makeRowsInView);
    // The viewport is watched for resizes, which can bring more rows into view; eventFilter
    // handles them.
    ui->m_listWidget->viewport()->installEventFilter(this);

    // Both animations drive widgetMain's geometry; showByAnimation and hideByAnimation each stop
    // the other first, so the two never run together.
    m_showAnimation = new QPropertyAnimation(ui->widgetMain, "geometry", this);
    m_showAnimation->setDuration(SlideMsec);
    m_showAnimation->setStartValue(Folded);
    m_showAnimation->setEndValue(Shown);
    m_showAnimation->setEasingCurve(QEasingCurve::Linear);
    m_hideAnimation = new QPropertyAnimation(ui->widgetMain, "geometry", this);
    m_hideAnimation->setDuration(SlideMsec);
    m_hideAnimation->setStartValue(Shown);
    m_hideAnimation->setEndValue(Folded);
    m_hideAnimation->setEasingCurve(QEasingCurve::Linear);
    // Only the slide out has an end action: the panel hides once widgetMain is folded.
    connect(m_hideAnimation, &QPropertyAnimation::finished, this, &GSMViewTraditionConfig::on_closedAnimation);
}

GSMViewTraditionConfig::~GSMViewTraditionConfig() = default;

QSize GSMViewTraditionConfig::rowSize()
{
    // Every row has the size its form gives it: one made once tells.
    if (!m_rowSize.isValid())
        m_rowSize = GSMListWidgetItemWithText().size();
    return m_rowSize;
}

bool GSMViewTraditionConfig::insertEntry(const TransferModel &data, bool first)
{
    if (data.configName.isEmpty()) {
        qDebug() << "warring : title empty!";
        return false;
    }
    auto *entry = new QListWidgetItem;
    entry->setSizeHint(rowSize());
    // With first set the entry goes to row 0; otherwise it goes after the last one, so with 5
    // entries it takes index 5.
    const int index = first ? 0 : m_entries.size();
    ui->m_listWidget->insertItem(index, entry);
    // All three lists take the same index, so row i of the view, of m_entries and of m_rows keeps
    // naming one configuration.
    m_entries.insert(index, data);
    m_rows.insert(index, nullptr);
    // A repeated name overwrites the map's item, so setCurrentItemByTitle finds the most recently
    // inserted row of that name.
    m_itemsByName.insert(data.configName, entry);
    return true;
}

GSMListWidgetItemWithText *GSMViewTraditionConfig::row(int index)
{
    // An index out of range gives null instead of a widget.
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    if (m_rows.at(index))
        return m_rows.at(index);
    // Built on first request: the widget is put into the row's placeholder item, filled from the
    // stored entry, and its three buttons are wired to share, delete and a delayed rebuild.
    auto *row = new GSMListWidgetItemWithText(this);
    ui->m_listWidget->setItemWidget(ui->m_listWidget->item(index), row);
    row->setData(m_entries.at(index));
    row->updateUI();
    connect(row, &GSMListWidgetItem::sig_clickBtn1, this, &GSMViewTraditionConfig::onSharedButtonClicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn2, this, &GSMViewTraditionConfig::onDeleteButtonClicked);
    // The third button rebuilds the whole list from the files after RebuildAfterRenameMsec,
    // through updateWidgetDataSingle.
    connect(row, &GSMListWidgetItem::sig_clickBtn3, this, [this] {
        QTimer::singleShot(RebuildAfterRenameMsec, this, &GSMViewTraditionConfig::updateWidgetDataSingle);
    });
    m_rows[index] = row;
    return row;
}

// A row that was never in view has no widget, so its stored entry is returned.
TransferModel GSMViewTraditionConfig::entryAt(int index) const
{
    // A row being renamed already holds its new name.
    return m_rows.at(index) ? m_rows.at(index)->data() : m_entries.at(index);
}

QVector<TransferModel> GSMViewTraditionConfig::entries() const
{
    // The copy is built through entryAt, so the data of a built row widget replaces the stored
    // entry for that row.
    QVector<TransferModel> shown;
    for (int i = 0; i < m_entries.size(); ++i)
        shown.append(entryAt(i));
    return shown;
}

// Builds widgets only for rows whose rectangles overlap the viewport. The scan starts at the row
// under the viewport's top centre and stops at the first row that begins below the bottom. For
// example, with 30-pixel rows, a 300-pixel viewport scrolled to 600 starts at row 20 and collects
// rows 20 to 29, stopping at row 30, whose top of 300 lies past the bottom of 299.
void GSMViewTraditionConfig::makeRowsInView()
{
    QListWidget *list = ui->m_listWidget;
    // With an empty list nothing is built, and item(0) below would be null.
    if (list->count() == 0)
        return;
    const QRect area = list->viewport()->rect();
    // Places first (asking for a place lays the list out when that is still to come), then
    // widgets: each new widget asks for the layout again.
    list->visualItemRect(list->item(0));
    QVector<int> inView;
    // When no item lies under the point, row() gives -1, and qMax turns that into 0, so the scan
    // starts from the top.
    for (int i = qMax(0, list->row(list->itemAt(area.center().x(), area.top()))); i < list->count(); ++i) {
        const QRect place = list->visualItemRect(list->item(i));
        if (place.top() > area.bottom())
            break;
        // A row only partly visible at the top edge still counts as in view.
        if (place.bottom() >= area.top())
            inView.append(i);
    }
    for (const int i : qAsConst(inView))
        row(i);
}

bool GSMViewTraditionConfig::eventFilter(QObject *watched, QEvent *event)
{
    // Every event is passed on; a viewport resize only adds row widgets.
    if (watched == ui->m_listWidget->viewport() && event->type() == QEvent::Resize)
        makeRowsInView();
    return QWidget::eventFilter(watched, event);
}

void GSMViewTraditionConfig::addListItem(TransferModel data, bool first)
{
    // Widgets are built only when the insert succeeded; an entry without a name adds nothing.
    if (insertEntry(data, first))
        makeRowsInView();
}

void GSMViewTraditionConfig::updateWidgetData(int mouseType, bool selectFromIni)
{
    Q_UNUSED(selectFromIni)
    // Emptied first: with no row widgets left, inserting entries costs no layout each.
    m_rows.clear();
    m_entries.clear();
    ui->m_listWidget->clear();
    m_itemsByName.clear();
    // Each configuration file of the type gives one entry: the name is read from the file and the
    // local id from its base name. The lambda never sets stop, so every file is visited.
    foreachConfigFolderByType(
        mouseType,
        [this](const QFileInfo &file, bool &stop) {
            Q_UNUSED(stop)
            TransferModel model;
            model.configName = getConfigNameFromFile(file.absoluteFilePath());
            model.localId = getConfigIdFromFileName(file.completeBaseName());
            // Each default entry is inserted at 0; if there are several, one found later ends up
            // above the earlier ones.
            insertEntry(model, model.configName == DefaultConfigName);
        },
        QStringLiteral("AFile/ConfigJsonFile"));
    // Widgets are built once, after all entries are in, and only for the rows in view.
    makeRowsInView();
}

void GSMViewTraditionConfig::updateWidgetDataSingle()
{
    MouseConfigControl *configs = MouseConfigControl::instance();
    // Rebuilds for the mouse type the store reports, then makes current the row whose local id is
    // the selected one; if several match, the last one wins.
    updateWidgetData(configs->getMouseType());
    // The rebuild after a rename keeps the selected configuration's row marked.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).localId == configs->getSelectConfigId())
            ui->m_listWidget->setCurrentRow(i);
    }
    ui->m_listWidget->scrollToBottom();
}

// The name is read through entryAt before anything is removed, so a built widget's name counts.
// The map entry goes only if it still points at this item, because a later row of the same name
// may have replaced it there.
void GSMViewTraditionConfig::removeRow(int index)
{
    const QString name = entryAt(index).configName;
    m_rows.removeAt(index);
    m_entries.removeAt(index);
    QListWidgetItem *entry = ui->m_listWidget->takeItem(index);
    if (m_itemsByName.value(name) == entry)
        m_itemsByName.remove(name);
    // The view deletes the row widget later: the row whose button got us here is still there
    // when its signal returns.
    delete entry;
    // Removing a row moves later rows up, which can bring rows without widgets into view.
    makeRowsInView();
}

void GSMViewTraditionConfig::deleteListItemByTitle(const QString &title)
{
    // Only the first row with the title is removed, comparing names as entryAt reports them.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (entryAt(i).configName == title) {
            removeRow(i);
            qDebug() << "delete item " << title;
            return;
        }
    }
    qDebug() << "not found item : " << title;
}

void GSMViewTraditionConfig::deleteListItemByIndex(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < m_entries.size())
        removeRow(index);
}

void GSMViewTraditionConfig::setCurrentItemByTitle(const QString &configName)
{
    // An unknown name looks up a null item, which is passed to the view as it is.
    QListWidgetItem *entry = m_itemsByName.value(configName);
    ui->m_listWidget->setCurrentItem(entry);
}

void GSMViewTraditionConfig::onSharedButtonClicked(TransferModel model)
{
    MouseConfigControl::instance()->shareConfig(model);
}

void GSMViewTraditionConfig::onDeleteButtonClicked(TransferModel model)
{
    // Two files can carry one name: the row that was clicked goes, not the first of its name.
    auto *clicked = qobject_cast<GSMListWidgetItemWithText *>(sender());
    // Nothing is deleted until the user confirms: the store deletes the configuration by local id,
    // then its picture folder goes, then its row. If the store's delete fails, the list and the
    // pictures stay as they were.
    GSMDialogWarning::instance()->showDialog(
        tr("提示"), tr("确定删除此配置?"),
        [this, model, clicked] {
            qDebug() << "执行删除操作" << model.configName << model.localId;
            if (!MouseConfigControl::instance()->deleteConfig(model.localId, false)) {
                qDebug() << "删除失败, id:" << model.localId;
                return;
            }
            MouseOLEDControl::instance()->deletePictureFolder(model.localId);
            // The row's position is looked up on confirmation, because rows before it can be added
            // or removed while the dialog is open; with no match, the first row of that name goes.
            const int index = m_rows.indexOf(clicked);
            if (index >= 0)
                removeRow(index);
            else
                deleteListItemByTitle(model.configName);
        },
        [model] { qDebug() << "取消删除" << model.configName; });
}

void GSMViewTraditionConfig::on_m_btnAdd_clicked()
{
    // The button stays disabled until the store returns. A negative local id means creation
    // failed, and the list is left unchanged.
    ui->m_btnAdd->setEnabled(false);
    const TransferModel created = MouseConfigControl::instance()->addConfig();
    if (created.localId < 0) {
        qDebug() << "配置创建失败" << created.configName;
    } else {
        // The new configuration goes last, and the view scrolls down to it.
        addListItem(created, false);
        ui->m_listWidget->scrollToBottom();
    }
    ui->m_btnAdd->setEnabled(true);
}

void GSMViewTraditionConfig::on_m_btnRecommend_clicked()
{
    // Always asks for the configuration tab of the shared lists.
    emit sig_hotShareButtonClicked(ItemTypeConfig);
}

void GSMViewTraditionConfig::on_clickItem(QModelIndex index)
{
    // A click whose row lies outside the entries, such as an invalid index, emits nothing.
    if (index.row() >= 0 && index.row() < m_entries.size())
        emit sig_itemClicked(entryAt(index.row()));
}

void GSMViewTraditionConfig::showByAnimation()
{
    // The panel is shown before the slide starts. Stopping the slide out keeps its finished
    // signal, and with it the hide, from firing during the opening.
    if (isHidden())
        show();
    m_hideAnimation->stop();
    m_showAnimation->start();
}

void GSMViewTraditionConfig::hideByAnimation()
{
    // The slide out always starts from the fully shown geometry, even when the slide in was
    // stopped halfway.
    m_showAnimation->stop();
    m_hideAnimation->start();
}

void GSMViewTraditionConfig::on_closedAnimation()
{
    // Reached only when the slide out runs to its end; a stopped animation does not emit finished.
    hide();
}
