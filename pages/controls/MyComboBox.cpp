#include "pages/controls/MyComboBox.h"

#include "pages/controls/ComboBoxItemWidget.h"
#include "pages/controls/PopupLineEdit.h"
#include "style/StyleSheetHelpers.h"

#include <QDebug>
#include <QListWidget>
#include <QSignalMapper>

MyComboBox::MyComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_listWidget(new QListWidget(this))
    , m_signalMapper(new QSignalMapper)
{
    m_listWidget->setFocusPolicy(Qt::NoFocus);
    m_listWidget->setViewMode(QListView::ListMode);

    auto *face = new PopupLineEdit(this);
    setLineEdit(face);
    face->setAlignment(Qt::AlignHCenter);
    face->setReadOnly(true);
    face->setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Keys would move Qt's own current row, whose text is empty, onto the face.
    setFocusPolicy(Qt::NoFocus);
    connect(face, &PopupLineEdit::clicked, this, &MyComboBox::slot_PopOut);
    // A row chosen with the keys in the open list: Qt would put the row's own text, which is
    // empty (the text is in the row's widget), on the face and report nothing.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int row) {
        if (row >= 0 && row < m_ids.size())
            slot_ItemBeClick(m_ids.at(row));
    });
}

MyComboBox::~MyComboBox()
{
    delete m_signalMapper;
}

void MyComboBox::setItems(const QList<QString> &texts, const QList<int> &ids, int itemWidth, int itemHeight)
{
    m_texts = texts;
    m_ids = ids;
    // The sheet and the list in their places first, and each row built where it stays: a row
    // moved, or one whose list moved, was styled again each time.
    setStyleSheet(getComboBoxStyleSheet());
    setModel(m_listWidget->model());
    setView(m_listWidget);
    setEditable(true);
    for (int i = 0; i < texts.size() && i < ids.size(); ++i) {
        auto *row = new ComboBoxItemWidget(m_listWidget->viewport());
        row->setText(texts.at(i));
        row->resizeWithLabel(itemWidth, itemHeight);
        auto *item = new QListWidgetItem(m_listWidget);
        item->setSizeHint(QSize(itemWidth, itemHeight));
        m_listWidget->setItemWidget(item, row);
        m_signalMapper->setMapping(row, ids.at(i));
        connect(row, &ComboBoxItemWidget::sig_ItemClicked, m_signalMapper,
                static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
    }
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &MyComboBox::slot_ItemBeClick, Qt::UniqueConnection);
}

void MyComboBox::setCurrentId(int id)
{
    showRowOf(id);
    lineEdit()->setText(itemText(id));
    m_currentId = id;
}

int MyComboBox::currentId() const
{
    return m_currentId;
}

QString MyComboBox::itemText(int id) const
{
    const int row = m_ids.indexOf(id);
    return row >= 0 && row < m_texts.size() ? m_texts.at(row) : QString();
}

void MyComboBox::slot_ItemBeClick(int id)
{
    qDebug() << "MyComboBox::slot_ItemBeClick" << id << itemText(id);
    showRowOf(id);
    lineEdit()->setText(itemText(id));
    emit sig_ComBoxValueChanged(id);
    hidePopup();
    m_currentId = id;
}

void MyComboBox::showRowOf(int id)
{
    // The open list starts from the row on the face. Qt's own index is an implementation detail
    // here (it would also write the row's empty text on the face, which the callers then set).
    const QSignalBlocker quiet(this);
    const int row = m_ids.indexOf(id);
    if (row >= 0)
        setCurrentIndex(row);
}

void MyComboBox::slot_PopOut()
{
    showPopup();
}

void MyComboBox::wheelEvent(QWheelEvent *event)
{
    Q_UNUSED(event);
}
