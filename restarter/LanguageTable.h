#pragma once

#include <QJsonArray>

namespace Restarter {

// The row of the text table chosen for the system language; empty until loaded.
QJsonArray &languageTable();

// Text table row for a QLocale::Language value.
int languageRow(int language);

// Picks the row for the system locale and loads it.
void loadSysLanguage();

// Loads that row of "Language/translate.json" in the application directory.
void loadLanguageRow(int row);

} // namespace Restarter
