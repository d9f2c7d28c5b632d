#pragma once

#include "cloud/KGetSharedConfig.h"
#include "profile/TransferModel.h"

#include <QButtonGroup>
#include <QModelIndex>
#include <QVector>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QListWidget;

namespace Ui {
class GSMViewSharedCenter;
}

// The sharing-center page: what others shared, in three tabs (configurations, macros, OLED
// pictures) of two orders each, searched by name, in pages of 8 rows (6 for pictures). Each
// tab visit fetches both of the tab's lists; the replies are kept per list and drawn from
// there. Details and downloads go to the stores, which open the dialogs.
class GSMViewSharedCenter : public QWidget
{
    Q_OBJECT
public:
    // Type 5 names the search result, which is drawn as rows of the current tab.
    static constexpr int SearchResultType = 5;
    static constexpr int ListPageSize = 200;

    explicit GSMViewSharedCenter(QWidget *parent = nullptr);
    ~GSMViewSharedCenter() override;

    // For 2, 3 or 4 acts as a click on that tab; then, for any value, as a click on "热门".
    void showPage(int type);
    // Fetches the most downloaded and the newest list of a type.
    void requestSharedData(int type, bool showIndicator);

    int currentType() const { return m_currentType; }
    int currentOrder() const { return m_currentOrder; }
    bool isSearching() const { return m_searching; }
    // Rows per page of a type's list.
    static int pageSize(int type);

private slots:
    void onLeftButtonClicked(QAbstractButton *button);
    void onTopButtonClicked(QAbstractButton *button);
    void onItemBtn1Clicked(TransferModel data);
    void onItemBtn2Clicked(TransferModel data);
    void on_mPreviousBtn_clicked();
    void on_mNextBtn_clicked();
    void on_mSearchBtn_clicked();
    void onItemClicked(QModelIndex index);
    void ChangeCurrentPage(int index);

private:
    void setListWidgetData(int type, QVector<TransferModel> list, int order);
    void updateListWidget(int type, int offset);
    void createListItem(int type, TransferModel model);
    void downloadItem(TransferModel model);
    void requestSearch(QString text, int shareType);

    QListWidget *listWidgetOf(int type) const;
    QAbstractButton *tabOf(int type) const;
    QVector<TransferModel> *cacheOf(int type, int order);
    void selectButton(QAbstractButton *button, bool selected);
    void leaveSearch();
    void startIndicator();
    void stopIndicator();

    std::unique_ptr<Ui::GSMViewSharedCenter> ui;
    int m_currentType = 2;
    int m_currentOrder = 1;
    bool m_searching = false;
    // Changes whenever the search is left: a search answered later belongs to no list.
    int m_searchRound = 0;
    KGetSharedConfig m_hotRequests[3];
    KGetSharedConfig m_newRequests[3];
    KGetSharedConfig m_searchRequest;
    QButtonGroup m_leftGroup;
    QButtonGroup m_topGroup;
    QVector<TransferModel> m_hotCache[3];
    QVector<TransferModel> m_newCache[3];
    QVector<TransferModel> m_searchCache;
};
