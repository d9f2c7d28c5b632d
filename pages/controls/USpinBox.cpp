/*
 * Numeric entry made from a QLineEdit and two QPushButtons laid out by placeParts. Each button
 * goes through a virtual slot that steps from the shown text and calls applyValue, which clamps,
 * shows, stores and emits. Typed text is committed by the event filter on HoverLeave through
 * slot_LineEditEditFinished, which clamps or snaps with the virtual gridValueAtOrBelow. m_value
 * keeps the last value shown, and m_editEnabled gates typed commits.
 */
#include "pages/controls/USpinBox.h"

#include "style/StyleSheetHelpers.h"

#include <QDebug>
#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

USpinBox::USpinBox(QWidget *parent)
    : QWidget(parent)
    , m_lineEdit(new QLineEdit(this))
    , m_upButton(new QPushButton(this))
    , m_downButton(new QPushButton(this))
{
    // This is the default layout, 58 by 22; subclasses call placeParts again with their own parts.
    placeParts(QRect(0, 0, 44, 22), QRect(44, 0, 14, 11), QRect(44, 11, 14, 11));

    // The validator only restricts what can be typed. The edit can still be left empty or partly
    // typed, and the commit handles that through the range checks.
    m_lineEdit->setValidator(new QIntValidator(1, 16000, this));
    m_lineEdit->installEventFilter(this);
    // Typed text is committed when the pointer leaves the edit, which needs hover events.
    m_lineEdit->setAttribute(Qt::WA_Hover, true);
    m_lineEdit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_lineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_lineEdit->setFocusPolicy(Qt::ClickFocus);

    m_lineEdit->setProperty("spinLineEdit", true);
    m_upButton->setProperty("spinUpButton", true);
    m_downButton->setProperty("spinDownButton", true);
    setAutoFillBackground(true);
    setStyleSheet(getSpinBoxStyleSheet());

    // Focus on the edit is only ever taken by a click, and it is dropped again when the pointer
    // leaves.
    m_lineEdit->clearFocus();
    m_upButton->setFocusPolicy(Qt::ClickFocus);
    m_downButton->setFocusPolicy(Qt::ClickFocus);
    // Through the virtual slots, so that the two-step box's stepping runs.
    connect(m_upButton, &QPushButton::clicked, this, [this] { slot_UpButtonClicked(); });
    connect(m_downButton, &QPushButton::clicked, this, [this] { slot_DownButtonClicked(); });
    // Shown last, styled once with its sheet. A box built into a page that is not on screen
    // shows, and is styled, with the page; one added to a page on screen, or built alone, now.
    if (!parentWidget() || parentWidget()->isVisible())
        setVisible(true);
}

void USpinBox::placeParts(const QRect &edit, const QRect &up, const QRect &down)
{
    m_lineEdit->setGeometry(edit);
    m_upButton->setGeometry(up);
    m_downButton->setGeometry(down);
    // The box takes the bounding size of its three parts. Positions are not offset, so parts
    // placed at x 50 leave a gap inside the box.
    resize(edit.united(up).united(down).size());
}

void USpinBox::setSpinBoxEnabled(bool on)
{
    m_editEnabled = on;
    // The flag only gates the hover commit; setEnabled also blocks input to all three parts.
    setEnabled(on);
}

void USpinBox::setSpinBoxValue(int value)
{
    m_lineEdit->setText(QString::number(value));
    m_value = value;
}

int USpinBox::spinBoxValue() const
{
    // The value is read from the text, so a step starts from typed but uncommitted text.
    return m_lineEdit->text().toInt();
}

void USpinBox::applyValue(int value)
{
    // Example with range 1..16000: 16050 is shown and reported as 16000.
    // sig_CpiSliderChange(false) is emitted after every change, including one that did not move
    // the value.
    if (value < m_minimum)
        value = m_minimum;
    else if (value > m_maximum)
        value = m_maximum;
    m_lineEdit->setText(QString::number(value));
    m_value = value;
    emit sig_SpinBoxValueChange(value);
    emit sig_CpiSliderChange(false);
}

void USpinBox::slot_UpButtonClicked()
{
    qDebug() << "slot_UpButtonClicked";
    const int value = spinBoxValue();
    // The base class adds the step without snapping, so with step 100 an off-grid 1975 becomes
    // 2075. The check is done before adding, so applyValue clamps any overshoot.
    if (value < m_maximum)
        applyValue(value + m_step);
}

void USpinBox::slot_DownButtonClicked()
{
    qDebug() << "slot_DownButtonClicked";
    const int value = spinBoxValue();
    if (value > m_minimum)
        applyValue(value - m_step);
}

void USpinBox::slot_LineEditEditFinished()
{
    qDebug() << "USpinBox::slot_LineEditEditFinished";
    // Text that is not a number reads as 0 and falls to the minimum. Example with range 100..16000
    // and step 50: 16500 gives 16000, clamped without a snap, and 1234 gives 1200.
    int value = spinBoxValue();
    qDebug() << "USpinBox::recalculateValue()" << value;
    if (value < m_minimum)
        value = m_minimum;
    else if (value > m_maximum)
        value = m_maximum;
    else
        value = gridValueAtOrBelow(value);
    applyValue(value);
}

int USpinBox::gridValueAtOrBelow(int value) const
{
    // The snap is done with the remainder. A step of zero or less leaves the value unchanged.
    return m_step > 0 ? value - value % m_step : value;
}

bool USpinBox::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_lineEdit && m_editEnabled && event->type() == QEvent::HoverLeave) {
        // A stored value outside the range is replaced by the minimum. One case is the initial 200
        // when the range starts at 400.
        int stored = m_value;
        if (stored < m_minimum || stored > m_maximum)
            stored = m_minimum;
        // An empty edit gets the stored value back, and that value is reported. Otherwise a commit
        // happens only when the text differs from the stored value, so leaving without an edit
        // reports nothing.
        if (m_lineEdit->text().isEmpty()) {
            setSpinBoxValue(stored);
            slot_LineEditEditFinished();
        } else if (stored != spinBoxValue()) {
            slot_LineEditEditFinished();
        }
        m_lineEdit->clearFocus();
    }
    // The base filter returns false, so the edit still receives the hover event.
    return QWidget::eventFilter(object, event);
}
