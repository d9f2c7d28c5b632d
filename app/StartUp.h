#pragma once

#include <QFont>
#include <QLocale>
#include <QString>

class QWidget;

// The pieces of the program's start that main runs before the window shows.

// Qt's X11 platform sets OpenGL up for the first window unless told not to, and the program
// draws nothing with it; a user's own setting of QT_XCB_GL_INTEGRATION is left as it is.
// Before the application object exists.
void skipOpenGlOnX11();

// Translation name of a language ("English" ...), or the empty text when the program has
// none for it (Chinese stays in its source texts).
QString languageNameFor(const QLocale &locale);
// The translation file of the system language, or the empty text.
QString getSystemLanguageQmPath();

// The argument types the program's queued signals carry, by the names the signals use.
void registerMetaTypes();

// Adds every file of "Font" in the application directory to the font database.
void loadApplicationFonts();
// Adds one font file; a font of its first family at weight 50, or a default font on failure.
QFont loadFontFile(const QString &path);

// Moves the window to the middle of the screen that holds it.
void centreOnScreen(QWidget *window);
