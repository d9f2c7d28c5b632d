#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

class QListWidget;
class QSignalMapper;

// Drop-down list of the settings pages. Its rows are label widgets, each with an integer id;
// a click on a row, or a row chosen with the keys in the open list, shows its text on the
// read-only face and reports the id through sig_ComBoxValueChanged. The wheel does nothing over it.
class MyComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit MyComboBox(QWidget *parent = nullptr);
    ~MyComboBox() override;

    void setItems(const QList<QString> &texts, const QList<int> &ids, int itemWidth, int itemHeight);
    // Shows the row of the id on the face and remembers it; reports nothing.
    void setCurrentId(int id);
    int currentId() const;
    // The text of the row whose id this is (hides QComboBox::itemText, which takes an index).
    virtual QString itemText(int id) const;

signals:
    void sig_ComBoxValueChanged(int value);
    void sig_CurrentModeClick();

public slots:
    void slot_ItemBeClick(int id);
    void slot_PopOut();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void showRowOf(int id);

    QList<QString> m_texts;
    QList<int> m_ids;
    QListWidget *m_listWidget;
    QSignalMapper *m_signalMapper; // no parent: deleted by the destructor
    int m_currentId = 0;
};
