#pragma once

#include "profile/TransferModel.h"

#include <QString>
#include <QWidget>

#include <memory>

class KMacroTreeWidgetControl;

namespace Ui {
class KMacroView;
}

// The macro page of the main window: the library tree on the left, the editor on the right,
// "新建宏" and "热门推荐" (the sharing center's macros) below the tree.
class KMacroView : public QWidget
{
    Q_OBJECT

public:
    explicit KMacroView(QWidget *parent = nullptr);
    ~KMacroView() override;

    KMacroTreeWidgetControl *treeControl() const { return control.get(); }

signals:
    void sigJumpToSharePage(ItemType type = ItemTypeMacro);
    void sigSelectItem(QString filePath);
    void sigAddMacro(QString rootDirPath);

public slots:
    void slotReloadView();

private slots:
    void on_mAddMacroBtn_clicked();
    void on_pushButton_HotRecommend_clicked();

private:
    Ui::KMacroView *ui;
    std::unique_ptr<KMacroTreeWidgetControl> control;
    bool m_rowsMade = false;
};
