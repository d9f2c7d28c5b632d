#include "restarter/LanguageTable.h"

#include "platform/AppDir.h"
#include "restarter/JsonHandle.h"

#include <QDebug>
#include <QLocale>

namespace Restarter {

namespace {

struct LanguageRow
{
    int language; // QLocale::Language value
    int row;
};

// Row 5 is never chosen; value 6 takes row 3 as it always has.
constexpr LanguageRow kLanguageRows[] = {
    {25, 0},   // Chinese
    {66, 2},   // Korean
    {6, 3},    // the value 6
    {42, 4},   // German
    {58, 6},   // Italian
    {111, 7},  // Spanish
    {30, 8},   // Dutch
    {91, 9},   // Portuguese
    {96, 10},  // Russian
    {129, 11}, // Ukrainian
};

constexpr int kDefaultRow = 1; // every other language, English and French included

} // namespace

QJsonArray &languageTable()
{
    static QJsonArray table;
    return table;
}

int languageRow(int language)
{
    for (const LanguageRow &entry : kLanguageRows) {
        if (entry.language == language)
            return entry.row;
    }
    return kDefaultRow;
}

void loadSysLanguage()
{
    const QLocale::Language language = QLocale().language();
    qDebug() << "loadSysLanguage" << language;
    loadLanguageRow(languageRow(language));
}

void loadLanguageRow(int row)
{
    const QString path = AppDir::path() + QStringLiteral("/Language/translate.json");
    JsonHandle::readJsonArrayRow(path, languageTable(), row);
}

} // namespace Restarter
