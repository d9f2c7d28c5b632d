#pragma once

#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"

#include <QJsonObject>

// Every model manager reads stored configurations through these. A file an older program
// version wrote is migrated to the current form first; a record made for another mouse type is
// converted to the requested type and stored back under it, so each runs once per file.

// The stored profile of configuration `id` of `type` (0 is the model's factory file).
MouseCommonStruct loadMouseCommonStructForType(MouseType type, int id);
// The same; the name the comparison of mouse and file uses.
MouseCommonStruct getMouseCommonStructByConfigId(MouseType type, int id);

// Rewrites a configuration file that still holds the legacy profile (Varen and Tovik types;
// any other type is left alone) into the current form: the translated profile, "MouseType",
// the macros under their buttons and the configuration's name. The new file replaces the old
// one in a single step, so a failed write leaves the old file whole.
// True when the file is in the current form afterwards (migrated, or nothing to do). False when
// it could not be written; `unsaved`, when given, then receives the object that was meant to
// replace it.
bool migrateOldConfigFile(MouseType type, int id, QJsonObject *unsaved = nullptr);
bool migrateOldVarenConfig(MouseType type, int id, QJsonObject *unsaved = nullptr);
bool migrateOldTovikConfig(MouseType type, int id, QJsonObject *unsaved = nullptr);
