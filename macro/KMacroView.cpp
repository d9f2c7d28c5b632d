#include "macro/KMacroView.h"
#include "ui_KMacroView.h"

#include "macro/KMacroTreeWidgetControl.h"
#include "macro/MacroResources.h"
#include "profile/WidgetStyling.h"

KMacroView::KMacroView(QWidget *parent) : QWidget(parent), ui(new Ui::KMacroView)
{
    styleWidgetsWhenFirstShown(this);
    initMacroResources();
    ui->setupUi(this);
    ui->mTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    loadMacroTreeStyleSheet(ui->mTreeWidget);

    control = std::make_unique<KMacroTreeWidgetControl>();
    control->setTreeWidget(ui->mTreeWidget, true);

    connect(control.get(), &KMacroTreeWidgetControl::sigItemClicked, this, &KMacroView::sigSelectItem);
    connect(this, &KMacroView::sigAddMacro, control.get(), &KMacroTreeWidgetControl::slotAddMacro);
    connect(control.get(), &KMacroTreeWidgetControl::sigItemClicked, ui->mMacroRight,
            &KMacroEditWidget::initWidgetByPath);
    connect(ui->mMacroRight, &KMacroEditWidget::sigEditFinish, control.get(),
            &KMacroTreeWidgetControl::reloadWidgetView);
}

KMacroView::~KMacroView()
{
    delete ui;
}

void KMacroView::slotReloadView()
{
    control->reloadWidgetView(QString(), QString());
    ui->mMacroRight->slotReloadView();
}

void KMacroView::on_mAddMacroBtn_clicked()
{
    emit sigAddMacro(QString());
}

void KMacroView::on_pushButton_HotRecommend_clicked()
{
    emit sigJumpToSharePage(ItemTypeMacro);
}
