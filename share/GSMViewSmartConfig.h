#pragma once

#include <QModelIndex>
#include <QVector>
#include <QWidget>

#include <memory>

class GSMListWidgetItem;

namespace Ui {
class GSMViewSmartConfig;
}

// The per-program configuration panel. The main window builds it hidden and nothing shows it
// or adds a row to it; only its construction runs.
class GSMViewSmartConfig : public QWidget
{
    Q_OBJECT
public:
    explicit GSMViewSmartConfig(QWidget *parent = nullptr);
    ~GSMViewSmartConfig() override;

private slots:
    void on_clickItem(QModelIndex index);

private:
    std::unique_ptr<Ui::GSMViewSmartConfig> ui;
    QVector<GSMListWidgetItem *> m_rows; // stays empty
};
