#pragma once

#include <QFont>
#include <QLocale>
#include <QString>

class QWidget;

// The pieces of the program's start that main runs before the window shows.

// Settings from the environment whose defaults cost this program for nothing, each left as it
// is when the user set it: OpenGL set up on X11 for the first window (QT_XCB_GL_INTEGRATION;
// nothing is drawn with it), the network bearer's poll of the network interfaces every 10 s
// while any network access object exists (QT_BEARER_POLL_TIMEOUT; the program uses no bearer
// state), and the search for a session bus where none can be found (DBUS_SESSION_BUS_ADDRESS
// "disabled:" when there is neither the user's bus nor dbus-launch). Before the first thread
// starts: the C library's getenv takes no lock, and fontconfig, D-Bus and Qt read the
// environment on threads of their own.
void applyQtEnvironmentDefaults();

// At most two heaps for all threads, before any thread starts: each of the program's threads
// would otherwise get a heap of its own, mostly empty, for the little it allocates.
void limitHeapArenas();
// Hands back to the system what the start freed inside the heap (decoding buffers, parsed
// files, the pages' passing objects: about 1 MB), which stays resident until trimmed.
void releaseFreedHeap();

// Reads the system's font configuration (fontconfig's set-up: its files and caches), which
// the first text of the window waits for otherwise. Safe on any thread; Qt finds it done.
void loadFontConfiguration();

// Sets up what every network access object shares (for the first one Qt loads its bearer
// plugins, some of which ask the system's network services). On any thread once the
// application object exists; network access objects made meanwhile wait for it.
void loadNetworkConfiguration();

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

// Moves the window to the middle of the free area of the screen that holds it, its top left
// kept on that area.
void centreOnScreen(QWidget *window);
