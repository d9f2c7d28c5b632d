/*
 * Fits texts into widgets. Each measuring setter first styles the widget through drawnFont, so the
 * width is measured in the font the style sheet gives. It then elides the text with elideText and
 * keeps the whole text in the tool tip. The overloads that take a bool choose between fitting and
 * setWholeText.
 */
#include "profile/TextFitting.h"

#include "profile/WidgetStyling.h"

#include <QAbstractButton>
#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {
// A fifth of the width stays free for the widget's own padding.
constexpr double elideMargin = 0.8;
// Buttons and labels may use 1.2 times their width, which elideText's 0.8 turns into 0.96: a
// 100-pixel label fits its text into 96 pixels.
constexpr double wideFactor = 1.2;

// The font the text will be drawn in, as far as the widget's styling is due.
QFont drawnFont(QWidget *widget)
{
    styleIfWindowStyled(widget);
    return widget->font();
}

QString fittedButtonText(QAbstractButton *button, const QString &text, int available)
{
    const QString fitted = elideText(drawnFont(button), text, available);
    button->setText(fitted);
    button->setToolTip(text);
    return fitted;
}
} // namespace

QString elideText(const QFont &font, const QString &text, int width)
{
    // Width 100 gives a limit of 80, and a text that measures exactly 80 pixels is still elided,
    // because the test is >=.
    const int limit = int(width * elideMargin);
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) >= limit)
        return metrics.elidedText(text, Qt::ElideRight, limit);
    return text;
}

void setPushButtonText(QAbstractButton *button, const QString &text, double widthFactor)
{
    fittedButtonText(button, text, int(button->width() * widthFactor));
}

void setAbstractButtonText(QAbstractButton *button, const QString &text)
{
    fittedButtonText(button, text, int(button->width() * wideFactor));
}

void setCheckBoxText(QAbstractButton *button, const QString &text)
{
    // Check boxes pass their plain width, so their text gets 0.8 of it.
    const QString fitted = fittedButtonText(button, text, button->width());
    qDebug() << "setCheckBoxText" << fitted;
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(elideText(drawnFont(label), text, int(label->width() * wideFactor)));
    label->setToolTip(text);
}

void setPushButtonText(QAbstractButton *button, const QString &text, double widthFactor, bool fitted)
{
    fitted ? setPushButtonText(button, text, widthFactor) : setWholeText(button, text);
}

void setAbstractButtonText(QAbstractButton *button, const QString &text, bool fitted)
{
    fitted ? setAbstractButtonText(button, text) : setWholeText(button, text);
}

void setLabelText(QLabel *label, const QString &text, bool fitted)
{
    fitted ? setLabelText(label, text) : setWholeText(label, text);
}

void setLineEditPlaceholderText(QLineEdit *edit, const QString &text)
{
    // The placeholder also gets 0.8 of the plain width, and the tool tip keeps the whole text.
    edit->setPlaceholderText(elideText(drawnFont(edit), text, edit->width()));
    edit->setToolTip(text);
}

void setTextEdit(QTextEdit *edit, const QString &text)
{
    edit->setText(text);
    const int textWidth = QFontMetrics(drawnFont(edit)).horizontalAdvance(text);
    qDebug() << "setTextEdit" << textWidth << edit->width();
    // A text wider than the edit leaves the alignment as it was.
    if (textWidth > edit->width())
        return;
    // Centre every paragraph, not only the one under the cursor.
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(format);
}
