#include "share/GSMViewTraditionConfig.h"

#include "style/StyleSheetHelpers.h"
#include "profile/DebugLog.h"
#include "profile/PathHelpers.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseOLEDControl.h"
#include "share/GSMDialogWarning.h"
#include "share/GSMListWidgetItemWithText.h"
#include "share/SharingStyle.h"

#include "ui_GSMViewTraditionConfig.h"

#include <QDebug>
#include <QFileInfo>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

const QString DefaultConfigName = QStringLiteral("默认配置");
const QRect Shown(0, 0, 343, 519);
const QRect Folded(343, 0, 0, 519);
constexpr int SlideMsec = 300;

} // namespace

GSMViewTraditionConfig::GSMViewTraditionConfig(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GSMViewTraditionConfig)
{
    initShareResources();
    ui->setupUi(this);
    ui->m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    loadStyleSheet(ui->m_listWidget, QStringLiteral(":/qss/ListWidget-Main.qss"));
    connect(ui->m_listWidget, &QListWidget::clicked, this, &GSMViewTraditionConfig::on_clickItem);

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
    connect(m_hideAnimation, &QPropertyAnimation::finished, this, &GSMViewTraditionConfig::on_closedAnimation);
}

GSMViewTraditionConfig::~GSMViewTraditionConfig() = default;

void GSMViewTraditionConfig::addListItem(TransferModel data, bool first)
{
    if (data.configName.isEmpty()) {
        qDebug() << "warring : title empty!";
        return;
    }
    auto *row = new GSMListWidgetItemWithText(this);
    auto *entry = new QListWidgetItem;
    if (first)
        ui->m_listWidget->insertItem(0, entry);
    else
        ui->m_listWidget->addItem(entry);
    entry->setSizeHint(row->size());
    ui->m_listWidget->setItemWidget(entry, row);
    row->setData(data);
    row->updateUI();
    connect(row, &GSMListWidgetItem::sig_clickBtn1, this, &GSMViewTraditionConfig::onSharedButtonClicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn2, this, &GSMViewTraditionConfig::onDeleteButtonClicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn3, this, [this] {
        QTimer::singleShot(RebuildAfterRenameMsec, this, &GSMViewTraditionConfig::updateWidgetDataSingle);
    });
    if (first)
        m_rows.insert(0, row);
    else
        m_rows.append(row);
    m_itemsByName.insert(data.configName, entry);
}

void GSMViewTraditionConfig::updateWidgetData(int mouseType, bool selectFromIni)
{
    Q_UNUSED(selectFromIni)
    m_rows.clear();
    ui->m_listWidget->clear();
    m_itemsByName.clear();
    foreachConfigFolderByType(
        mouseType,
        [this](const QFileInfo &file, bool &stop) {
            Q_UNUSED(stop)
            TransferModel model;
            model.configName = getConfigNameFromFile(file.absoluteFilePath());
            model.localId = getConfigIdFromFileName(file.completeBaseName());
            addListItem(model, model.configName == DefaultConfigName);
        },
        QStringLiteral("AFile/ConfigJsonFile"));
}

void GSMViewTraditionConfig::updateWidgetDataSingle()
{
    updateWidgetData(MouseConfigControl::instance()->getMouseType());
    ui->m_listWidget->scrollToBottom();
}

void GSMViewTraditionConfig::removeRow(int index)
{
    GSMListWidgetItemWithText *row = m_rows.takeAt(index);
    const QString name = row->data().configName;
    QListWidgetItem *entry = ui->m_listWidget->takeItem(index);
    if (m_itemsByName.value(name) == entry)
        m_itemsByName.remove(name);
    // The view deletes the row widget later: the row whose button got us here is still there
    // when its signal returns.
    delete entry;
}

void GSMViewTraditionConfig::deleteListItemByTitle(const QString &title)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->data().configName == title) {
            removeRow(i);
            qDebug() << "delete item " << title;
            return;
        }
    }
    qDebug() << "not found item : " << title;
}

void GSMViewTraditionConfig::deleteListItemByIndex(int index)
{
    if (index >= 0 && index < m_rows.size())
        removeRow(index);
}

void GSMViewTraditionConfig::setCurrentItemByTitle(const QString &configName)
{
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
    GSMDialogWarning::instance()->showDialog(
        tr("提示"), tr("确定删除此配置?"),
        [this, model, clicked] {
            qDebug() << "执行删除操作" << model.configName << model.localId;
            if (!MouseConfigControl::instance()->deleteConfig(model.localId, false)) {
                qDebug() << "删除失败, id:" << model.localId;
                return;
            }
            MouseOLEDControl::instance()->deletePictureFolder(model.localId);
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
    ui->m_btnAdd->setEnabled(false);
    const TransferModel created = MouseConfigControl::instance()->addConfig();
    if (created.localId < 0) {
        qDebug() << "配置创建失败" << created.configName;
    } else {
        addListItem(created, false);
        ui->m_listWidget->scrollToBottom();
    }
    ui->m_btnAdd->setEnabled(true);
}

void GSMViewTraditionConfig::on_m_btnRecommend_clicked()
{
    emit sig_hotShareButtonClicked(ItemTypeConfig);
}

void GSMViewTraditionConfig::on_clickItem(QModelIndex index)
{
    if (index.row() >= 0 && index.row() < m_rows.size())
        emit sig_itemClicked(m_rows.at(index.row())->data());
}

void GSMViewTraditionConfig::showByAnimation()
{
    if (isHidden())
        show();
    m_hideAnimation->stop();
    m_showAnimation->start();
}

void GSMViewTraditionConfig::hideByAnimation()
{
    m_showAnimation->stop();
    m_hideAnimation->start();
}

void GSMViewTraditionConfig::on_closedAnimation()
{
    hide();
}
