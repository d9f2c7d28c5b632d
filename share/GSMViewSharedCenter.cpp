/*
 * Shows the sharing center: a tab for each item kind, an order switch between hottest and newest,
 * paging and search. Selecting a tab requests both orders of that kind at once and keeps each
 * reply in its own cache, so switching the order only redraws. updateListWidget draws one page of
 * the chosen cache, or of the search results while a search is active, into the kind's list. Row
 * buttons open the kind's details or start its download, through the driver-type question when the
 * item is for another model.
 */
#include "share/GSMViewSharedCenter.h"

#include "shell/QProgressIndicatorCtl.h"
#include "style/StyleSheetHelpers.h"
#include "profile/DebugLog.h"
#include "profile/MouseType.h"
#include "profile/WidgetStyling.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseMacroControl.h"
#include "profile/stores/MouseOLEDControl.h"
#include "share/GSMDialogConfigDownload.h"
#include "share/GSMDialogWarningDriverType.h"
#include "share/GSMListWidgetItemCommon2.h"
#include "share/GSMListWidgetItemMacro.h"
#include "share/GSMListWidgetItemOLED.h"
#include "share/SharingStyle.h"

#include "ui_GSMViewSharedCenter.h"

#include <QDebug>
#include <QListWidget>
#include <QPushButton>

namespace {

bool isTabType(int type)
{
    // Tab types are taken to run contiguously from ItemTypeConfig to ItemTypeOLED; the caches and
    // request arrays are indexed by type minus ItemTypeConfig.
    return type >= ItemTypeConfig && type <= ItemTypeOLED;
}

int shareTypeOf(int type)
{
    // The share type sent to the server is one less than the tab's item type.
    return type - 1;
}

constexpr int IndicatorLimitMsec = 5000;

} // namespace

GSMViewSharedCenter::GSMViewSharedCenter(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GSMViewSharedCenter)
{
    styleWidgetsWhenFirstShown(this);
    initShareResources();
    ui->setupUi(this);
    debugLog(QStringLiteral("+GSMViewSharedCenter"));

    connect(ui->mPaging, &GSMWidgetPaging::currentPageChanged, this, &GSMViewSharedCenter::ChangeCurrentPage);
    // Return in the search field searches just like the search button.
    connect(ui->mSearchContent, &QLineEdit::returnPressed, this, &GSMViewSharedCenter::on_mSearchBtn_clicked);
    for (QListWidget *list : {ui->mListWidget1, ui->mListWidget2, ui->mListWidget3})
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_leftGroup.addButton(ui->mCommonConfigButton);
    m_leftGroup.addButton(ui->mMaroConfig);
    m_leftGroup.addButton(ui->mOLEDConfig);
    m_topGroup.addButton(ui->mHottest);
    m_topGroup.addButton(ui->mNewest);
    connect(&m_leftGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &GSMViewSharedCenter::onLeftButtonClicked);
    connect(&m_topGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &GSMViewSharedCenter::onTopButtonClicked);

    // These only set the look of the first tab and order; nothing is requested here.
    selectButton(ui->mCommonConfigButton, true);
    selectButton(ui->mHottest, true);

    for (QListWidget *list : {ui->mListWidget1, ui->mListWidget2, ui->mListWidget3}) {
        connect(list, &QListWidget::clicked, this, &GSMViewSharedCenter::onItemClicked);
        loadStyleSheet(list, QStringLiteral(":/qss/ListWidget-Main.qss"));
    }
}

GSMViewSharedCenter::~GSMViewSharedCenter()
{
    debugLog(QStringLiteral("-GSMViewSharedCenter"));
}

int GSMViewSharedCenter::pageSize(int type)
{
    // The OLED tab shows 6 rows a page and the others 8; the page count and offsets use the same
    // size.
    return type == ItemTypeOLED ? 6 : 8;
}

void GSMViewSharedCenter::selectButton(QAbstractButton *button, bool selected)
{
    // The style sheet reads the "select" property as the text "true" or "false".
    button->setProperty("select", selected ? QStringLiteral("true") : QStringLiteral("false"));
    // The look follows the property only once the style sheet is set again.
    button->setStyleSheet(button->styleSheet());
}

QListWidget *GSMViewSharedCenter::listWidgetOf(int type) const
{
    switch (type) {
    case ItemTypeConfig: return ui->mListWidget1;
    case ItemTypeMacro: return ui->mListWidget2;
    case ItemTypeOLED: return ui->mListWidget3;
    default: return nullptr;
    }
}

QAbstractButton *GSMViewSharedCenter::tabOf(int type) const
{
    switch (type) {
    case ItemTypeConfig: return ui->mCommonConfigButton;
    case ItemTypeMacro: return ui->mMaroConfig;
    case ItemTypeOLED: return ui->mOLEDConfig;
    default: return nullptr;
    }
}

QVector<TransferModel> *GSMViewSharedCenter::cacheOf(int type, int order)
{
    if (!isTabType(type))
        return nullptr;
    // Order 1 is hottest and any other order is newest; types outside the tab range have no cache
    // here.
    return order == 1 ? &m_hotCache[type - ItemTypeConfig] : &m_newCache[type - ItemTypeConfig];
}

void GSMViewSharedCenter::showPage(int type)
{
    // Selecting the tab requests its data; the order is then reset to hottest and that cache is
    // drawn.
    if (QAbstractButton *tab = tabOf(type))
        onLeftButtonClicked(tab);
    onTopButtonClicked(ui->mHottest);
}

void GSMViewSharedCenter::requestSharedData(int type, bool showIndicator)
{
    if (!isTabType(type)) {
        qDebug() << "error: 未找到类型" << type;
        return;
    }
    const int shareType = shareTypeOf(type);
    qDebug() << "requestSharedData" << type;
    if (showIndicator)
        startIndicator();
    // Each kind has one request object per order, so the two requests, and those of other tabs,
    // run side by side.
    for (int order : {1, 0}) {
        KGetSharedConfig &request = order == 1 ? m_hotRequests[type - ItemTypeConfig] : m_newRequests[type - ItemTypeConfig];
        request.getSharedConfigList(
            shareType, order,
            [this, type, shareType, order](bool ok, QVector<TransferModel> list) {
                // A failed reply is only logged; its cache and list keep what they had.
                if (!ok) {
                    qDebug() << "get Shared Config Failed " << shareType << order;
                    return;
                }
                qDebug() << "get Shared Config Success " << shareType << type;
                setListWidgetData(type, list, order);
                // Whichever of the two replies succeeds first stops the indicator.
                stopIndicator();
            },
            1, ListPageSize);
    }
    // The OLED tab is offered only while the connected mouse type is an OLED model.
    ui->mOLEDConfig->setVisible(isOLEDMouse(MouseConfigControl::instance()->getMouseType()));
}

void GSMViewSharedCenter::setListWidgetData(int type, QVector<TransferModel> list, int order)
{
    // Search results have a single cache, and tab data goes to the cache of its type and order;
    // either way the first page is drawn.
    if (type == SearchResultType) {
        m_searchCache = std::move(list);
    } else if (QVector<TransferModel> *cache = cacheOf(type, order)) {
        *cache = std::move(list);
    } else {
        qDebug() << "error : setListWidgetData 传入类型错误！";
    }
    updateListWidget(type, 0);
}

void GSMViewSharedCenter::updateListWidget(int type, int offset)
{
    // A tab that is not shown (a late reply after the user moved on) only gets its own list
    // drawn; the page selector belongs to the shown tab.
    const bool shown = type == SearchResultType || type == m_currentType;
    // Search results are drawn as rows of the current tab.
    const int rowType = type == SearchResultType ? m_currentType : type;
    QListWidget *list = listWidgetOf(rowType);
    const QVector<TransferModel> *items = nullptr;
    // While a search is active, the shown tab pages through the search results rather than through
    // its cache.
    if (type == SearchResultType || (shown && m_searching))
        items = &m_searchCache;
    else
        items = cacheOf(type, m_currentOrder);
    if (!list || !items) {
        qDebug() << "error : updateListWidget 传入类型错误！";
        qDebug() << "error: 找不到此类型" << type;
        return;
    }
    const int size = pageSize(rowType);
    offset = qMax(0, offset);
    // The view deletes the row widgets later, so a row whose own button led here is still
    // there when its signal returns.
    list->clear();
    if (shown) {
        // The page count rounds up: 17 items at 8 a page give (17 + 7) / 8 = 3 pages, and offset 8
        // is page 2; an empty list gives 0 pages.
        ui->mPaging->setMaxPage((items->size() + size - 1) / size);
        const int page = offset / size + 1;
        ui->mPaging->setCurrentPage(page, false);
        ui->mCurrentPageBtn->setText(QString::number(ui->mPaging->currentPage()));
    }
    // Draws at most one page, starting at offset; an offset beyond the items leaves the list
    // empty.
    for (int i = offset; i < items->size() && i < offset + size; ++i)
        createListItem(rowType, items->at(i));
}

void GSMViewSharedCenter::createListItem(int type, TransferModel model)
{
    QListWidget *list = listWidgetOf(type);
    GSMListWidgetItem *row = nullptr;
    switch (type) {
    case ItemTypeConfig: row = new GSMListWidgetItemCommon2(list); break;
    case ItemTypeMacro: row = new GSMListWidgetItemMacro(list); break;
    case ItemTypeOLED: row = new GSMListWidgetItemOLED(list); break;
    default:
        qDebug() << "error : 空指针异常!";
        return;
    }
    auto *entry = new QListWidgetItem(list);
    // The list entry takes the row's size from its form, which is set before the row is filled.
    entry->setSizeHint(row->size());
    list->setItemWidget(entry, row);
    connect(row, &GSMListWidgetItem::sig_clickBtn1, this, &GSMViewSharedCenter::onItemBtn1Clicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn2, this, &GSMViewSharedCenter::onItemBtn2Clicked);
    // Filled last, once the row is in the list and its signals are connected.
    row->setData(std::move(model));
}

void GSMViewSharedCenter::leaveSearch()
{
    m_searching = false;
    // Bumping the round makes any search reply still on its way be dropped.
    ++m_searchRound;
}

void GSMViewSharedCenter::onLeftButtonClicked(QAbstractButton *button)
{
    leaveSearch();
    ui->mSearchContent->clear();
    for (QAbstractButton *tab : m_leftGroup.buttons())
        selectButton(tab, false);
    const QString text = button->text();
    // The tab is recognised by its text, so any button with the same text, such as the one
    // on_mSearchBtn_clicked builds, selects it; a text that matches no tab leaves m_currentType as
    // it was and requests that type again.
    if (text == ui->mCommonConfigButton->text()) {
        selectButton(ui->mCommonConfigButton, true);
        ui->mStackedWidget->setCurrentIndex(0);
        m_currentType = ItemTypeConfig;
    } else if (text == ui->mMaroConfig->text()) {
        selectButton(ui->mMaroConfig, true);
        ui->mStackedWidget->setCurrentIndex(1);
        m_currentType = ItemTypeMacro;
    } else if (text == ui->mOLEDConfig->text()) {
        selectButton(ui->mOLEDConfig, true);
        ui->mStackedWidget->setCurrentIndex(2);
        m_currentType = ItemTypeOLED;
    }
    // Each tab click shows the indicator and requests fresh data for both orders.
    requestSharedData(m_currentType, true);
    // The header description sits at x 167 on the OLED tab and at 204 on the others.
    ui->mHeadDescription->move(m_currentType == ItemTypeOLED ? 167 : 204, 8);
}

void GSMViewSharedCenter::onTopButtonClicked(QAbstractButton *button)
{
    leaveSearch();
    ui->mSearchContent->clear();
    selectButton(ui->mHottest, false);
    selectButton(ui->mNewest, false);
    if (button->text() == ui->mHottest->text()) {
        selectButton(ui->mHottest, true);
        // Only the order changes: both orders were requested with the tab, so the list is redrawn
        // from cache at its first page.
        m_currentOrder = 1;
    } else if (button->text() == ui->mNewest->text()) {
        selectButton(ui->mNewest, true);
        m_currentOrder = 0;
    }
    updateListWidget(m_currentType, 0);
}

void GSMViewSharedCenter::onItemBtn1Clicked(TransferModel data)
{
    switch (m_currentType) {
    case ItemTypeConfig: MouseConfigControl::instance()->showSharedConfigInfo(data); break;
    case ItemTypeMacro: MouseMacroControl::instance()->showSharedMacroInfo(data); break;
    case ItemTypeOLED: MouseOLEDControl::instance()->showSharedOLEDPreview(data); break;
    default: break;
    }
}

void GSMViewSharedCenter::onItemBtn2Clicked(TransferModel data)
{
    // Items for the connected device download at once; others go through the question, whose OK
    // calls downloadItem.
    if (GSMDialogBase::isForConnectedDevice(data.deviceName)) {
        downloadItem(data);
        return;
    }
    auto *ask = new GSMDialogWarningDriverType(
        data, [this](TransferModel model) { downloadItem(model); }, nullptr);
    execAndRelease(ask);
}

void GSMViewSharedCenter::downloadItem(TransferModel model)
{
    // Rows always belong to the current tab, since search replies of another kind are dropped, so
    // m_currentType picks the store.
    switch (m_currentType) {
    case ItemTypeConfig: downloadSharedConfigOrAskName(model, this); break;
    case ItemTypeMacro: MouseMacroControl::instance()->downloadSharedMacro(model); break;
    case ItemTypeOLED: MouseOLEDControl::instance()->downloadSharedOLED(model); break;
    default: break;
    }
}

void GSMViewSharedCenter::on_mPreviousBtn_clicked()
{
    // Only the page number moves here; the list is redrawn by ChangeCurrentPage when the paging
    // widget reports currentPageChanged.
    ui->mPaging->setCurrentPage(ui->mPaging->currentPage() - 1, true);
}

void GSMViewSharedCenter::on_mNextBtn_clicked()
{
    ui->mPaging->setCurrentPage(ui->mPaging->currentPage() + 1, true);
}

void GSMViewSharedCenter::ChangeCurrentPage(int index)
{
    // Pages count from 1: page 3 of the OLED tab starts at offset (3 - 1) * 6 = 12.
    updateListWidget(m_currentType, (index - 1) * pageSize(m_currentType));
}

void GSMViewSharedCenter::on_mSearchBtn_clicked()
{
    const QString text = ui->mSearchContent->text();
    if (!text.isEmpty()) {
        requestSearch(text, shareTypeOf(m_currentType));
        return;
    }
    // An empty search reloads the current tab: a temporary button carrying the tab's text goes
    // through onLeftButtonClicked, which leaves the search and clears the field.
    QPushButton tab(tabOf(m_currentType)->text());
    onLeftButtonClicked(&tab);
}

void GSMViewSharedCenter::requestSearch(QString text, int shareType)
{
    // The round captured now is compared with m_searchRound when the reply arrives.
    const int round = m_searchRound;
    m_searchRequest.searchSharedConfig(
        text, m_currentOrder, shareType,
        [this, text, shareType, round](bool ok, QVector<TransferModel> list) {
            if (!ok) {
                qDebug() << "get Shared Config Failed " << shareType << text;
                return;
            }
            qDebug() << "get Shared Config Success " << text << shareType;
            // Rows of another kind would reach the wrong store (a macro saved as a
            // configuration), and a search the user left must not come back.
            if (round != m_searchRound || shareType != shareTypeOf(m_currentType)) {
                qDebug() << "search result dropped: the search was left" << text;
                return;
            }
            // Set only by a reply that is kept, so paging stays on the search results until a tab
            // or an order is chosen.
            m_searching = true;
            setListWidgetData(SearchResultType, list, 0);
        },
        1, ListPageSize);
}

void GSMViewSharedCenter::onItemClicked(QModelIndex index)
{
    Q_UNUSED(index)
}

void GSMViewSharedCenter::startIndicator()
{
    QProgressIndicatorCtl::instance()->startIndicator(IndicatorLimitMsec);
}

void GSMViewSharedCenter::stopIndicator()
{
    QProgressIndicatorCtl::instance()->stopIndicator();
}
