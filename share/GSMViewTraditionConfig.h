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

    // The rows in list order, for tests and the main window.
    QVector<GSMListWidgetItemWithText *> rows() const { return m_rows; }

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

private:
    void removeRow(int index);

    std::unique_ptr<Ui::GSMViewTraditionConfig> ui;
    QVector<GSMListWidgetItemWithText *> m_rows;
    QMap<QString, QListWidgetItem *> m_itemsByName;
    QPropertyAnimation *m_showAnimation; // Qt child
    QPropertyAnimation *m_hideAnimation; // Qt child
};
