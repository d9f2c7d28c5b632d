#pragma once

#include <QTreeWidget>

// The tree of the macro page and of the key-setting dialog's macro picker. All library logic
// lives in the controls bound to it (KMacroTreeWidgetControl and its picker subclass).
class KMacroTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit KMacroTreeWidget(QWidget *parent = nullptr);
    ~KMacroTreeWidget() override;

signals:
    void sigSelectItem(QTreeWidgetItem *item, int column);

public slots:
    void onSelectItem(QTreeWidgetItem *item, int column);
};
