#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where the user picks an existing folder (the "另存为" of the OLED preview). The file dialog
// by default; a test or another front end can put its own chooser in.
using FolderChooser =
    std::function<QString(QWidget *parent, const QString &caption, const QString &startFolder)>;

// The chosen folder, or an empty text when the user chose none.
QString chooseExistingFolder(QWidget *parent, const QString &caption, const QString &startFolder);

// An empty chooser brings the file dialog back.
void setFolderChooser(FolderChooser chooser);
