#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types a text into a widget one character at a time, as the keyboard (or an input method,
// for Chinese) delivers it. QTest::keyClicks only knows ASCII.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const Qt::Key key = ch.unicode() < 0x80 && ch.isLetterOrNumber()
                                ? Qt::Key(ch.toUpper().unicode())
                                : (ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
    }
}
