#pragma once

#include <QLineEdit>

// Face of the list-popup combo box: a click (a button released over it) opens the list.
class PopupLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PopupLineEdit(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
