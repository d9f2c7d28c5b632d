#pragma once

#include <QFont>
#include <QString>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTextEdit;

// Translations are often longer than the Chinese texts the forms were laid out for. These
// setters cut a text that does not fit with an ellipsis and keep the whole text in the tool
// tip. GUI thread only.

// Fits the text into int(width * 0.8) pixels of the font.
QString elideText(const QFont &font, const QString &text, int width);

void setPushButtonText(QAbstractButton *button, const QString &text, double widthFactor);
void setAbstractButtonText(QAbstractButton *button, const QString &text);
void setCheckBoxText(QAbstractButton *button, const QString &text);
void setLabelText(QLabel *label, const QString &text);
void setLineEditPlaceholderText(QLineEdit *edit, const QString &text);

// What the setters above leave on a widget whose text fits: the whole text, also as the tool
// tip. For a page that fits its texts when first shown (runWhenFirstShown), until then.
template <class Widget>
void setWholeText(Widget *widget, const QString &text)
{
    widget->setText(text);
    widget->setToolTip(text);
}

// For a page that fits its texts when first shown: the fitted text once `fitted`, the whole
// text before.
void setPushButtonText(QAbstractButton *button, const QString &text, double widthFactor, bool fitted);
void setAbstractButtonText(QAbstractButton *button, const QString &text, bool fitted);
void setLabelText(QLabel *label, const QString &text, bool fitted);

// Sets the whole text, centred when it fits on one line of the edit; otherwise the alignment
// stays as it was.
void setTextEdit(QTextEdit *edit, const QString &text);
