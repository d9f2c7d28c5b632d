/*
 * A combo box row drawn as a centred label. Any press on it reports the label's text and then
 * emits a plain click signal.
 */
#include "pages/controls/ComboBoxItemWidget.h"

#include "style/StyleSheetHelpers.h"

#include <QLabel>

ComboBoxItemWidget::ComboBoxItemWidget(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleSheet(getComboBoxItemStyleSheet());
}

void ComboBoxItemWidget::setText(const QString &text)
{
    m_label->setText(text);
}

QString ComboBoxItemWidget::text() const
{
    return m_label->text();
}

void ComboBoxItemWidget::resizeWithLabel(int width, int height)
{
    // No layout is set on this widget, so the label is resized by hand to match it.
    resize(width, height);
    m_label->resize(width, height);
}

void ComboBoxItemWidget::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    emit sig_ItemBeClicked(m_label->text());
    emit sig_ItemClicked();
}
