#pragma once

#include <QWidget>

class QLabel;

// One row of the list-popup combo box: a centred label. A press on it reports the row.
class ComboBoxItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ComboBoxItemWidget(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void resizeWithLabel(int width, int height);

signals:
    void sig_ItemBeClicked(QString text);
    void sig_ItemClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_label;
};
