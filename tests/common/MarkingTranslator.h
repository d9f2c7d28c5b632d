#pragma once

#include <QByteArray>
#include <QString>
#include <QTranslator>

// Answers every lookup of one context (by default "QObject") with the source text behind a
// marker ("T:" by default), so a text that skips translation and a text looked up in the wrong
// context both show. A long marker stands in for a language whose texts are longer.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const QByteArray &context = QByteArrayLiteral("QObject"),
                               const QString &marker = QStringLiteral("T:"))
        : m_context(context), m_marker(marker)
    {
    }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override
    {
        if (m_context == context)
            return m_marker + QString::fromUtf8(sourceText);
        return QString();
    }

private:
    QByteArray m_context;
    QString m_marker;
};
