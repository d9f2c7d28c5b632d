#pragma once

#include <QByteArray>
#include <QString>
#include <QTranslator>

// Answers every "QObject" lookup with the source text marked "T:", so a text that skips
// translation and a text looked up in the wrong context both show.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override
    {
        if (qstrcmp(context, "QObject") == 0)
            return QStringLiteral("T:") + QString::fromUtf8(sourceText);
        return QString();
    }
};
