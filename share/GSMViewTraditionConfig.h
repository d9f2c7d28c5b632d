#pragma once

#include "profile/TransferModel.h"

#include <QMap>
#include <QModelIndex>
#include <QVector>
#include <QWidget>

#include <memory>

class GSMListWidgetItemWithText;
class QListWidgetItem;
class QPropertyAnimation;

namespace Ui {
class GSMViewTraditionConfig;
}

// The panel that slides in over the right of the main window with the configurations of the
// connected model: pick the one in use, add, rename, share, delete, or go to the most
// downloaded shared configurations. Every row comes from the model's configuration files.
// A model folder can hold 998 of them: a row gets its widgets only when it first comes into
// view, so a rebuilt list costs what the names cost.
class GSMViewTraditionConfig : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RebuildAfterRenameMsec = 200;

    explicit GSMViewTraditionConfig(QWidget *parent = nullptr);
    ~GSMViewTraditionConfig() override;

    // Rebuilds the list from the configuration files of a mouse type. Picking a configuration
    // from the ini is the main window's business; the flag is accepted for its callers.
    void updateWidgetData(int mouseType, bool selectFromIni = false);
    void setCurrentItemByTitle(const QString &configName);
    void showByAnimation();
    void hideByAnimation();

    // What the rows show, in list order.
    QVector<TransferModel> entries() const;
    // The widget of a row, made now if the row has not been in view yet.
    GSMListWidgetItemWithText *row(int index);

signals:
    void sig_hotShareButtonClicked(ItemType type = ItemTypeConfig);
    void sig_itemClicked(TransferModel model);

public slots:
    void addListItem(TransferModel data, bool first = false);
    void deleteListItemByTitle(const QString &title);
    void deleteListItemByIndex(int index);
    void updateWidgetDataSingle();

private slots:
    void onSharedButtonClicked(TransferModel model);
    void onDeleteButtonClicked(TransferModel model);
    void on_m_btnAdd_clicked();
    void on_m_btnRecommend_clicked();
    void on_clickItem(QModelIndex index);
    void on_closedAnimation();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void removeRow(int index);
    // An entry without its widget yet: first or last. False (and no entry) without a name.
    bool insertEntry(const TransferModel &data, bool first);
    TransferModel entryAt(int index) const;
    void makeRowsInView();
    QSize rowSize();

    std::unique_ptr<Ui::GSMViewTraditionConfig> ui;
    QVector<TransferModel> m_entries;
    QVector<GSMListWidgetItemWithText *> m_rows; // null until the row is first in view
    QSize m_rowSize;
    QMap<QString, QListWidgetItem *> m_itemsByName;
    QPropertyAnimation *m_showAnimation; // Qt child
    QPropertyAnimation *m_hideAnimation; // Qt child
};
