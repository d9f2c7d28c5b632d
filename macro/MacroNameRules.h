#pragma once

#include <QString>

class QLineEdit;

// Renaming in place, shared by the file and folder rows of the library tree.

// Enables the name field for typing, focused with its whole text selected.
void beginNameEdit(QLineEdit *field);
// Cuts a name that has grown past the longest allowed one while it is typed.
void limitNameLength(QLineEdit *field, const QString &text);
// A confirmed name is too long when its trimmed form has more than the allowed characters.
bool isNameTooLong(const QString &text);
// Puts the old name back and tells the user why.
void refuseLongName(QLineEdit *field, const QString &oldName);

// A tool tip that shows `text` as it is: Qt would take a name such as "<b>x</b>" as markup.
QString plainToolTip(const QString &text);

// "Name" of a macro file; empty (and logged) when the file cannot be read, is not JSON or
// has no "Name".
QString readMacroName(const QString &file);
// Replaces only the "Name" of a macro file; false when it cannot be read, has no "Name" or
// cannot be written.
bool writeMacroName(const QString &file, const QString &name);
