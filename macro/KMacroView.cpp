/*
 * Builds the macro page: it styles the library tree, hands it to a tree control that owns its
 * rows, and wires that control to the editor on the right. A click on a tree item goes out through
 * sigSelectItem and also loads the editor for that path. A finished edit reloads the tree. The add
 * button reaches the control's slotAddMacro with an empty root path.
 */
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
    // The rows are made when the page is first shown: a row each macro and folder of the
    // library, none of which the window needs to show itself.
    control->setTreeWidget(ui->mTreeWidget, false);
    runWhenFirstShown(this, [this] {
        if (!m_rowsMade) {
            m_rowsMade = true;
            control->reloadWidgetView(QString(), QString());
        }
    });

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
    // The flag is set before the rows are built so that the first-show handler does not build them
    // again.
    m_rowsMade = true;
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
