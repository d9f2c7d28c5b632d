#pragma once

#include <QString>

class QWidget;

// Where the OLED editor asks the user for a picture file to load or a place to save one.
// The program uses the desktop's file dialogs; tests install their own answers.
class PictureFileChooser
{
public:
    virtual ~PictureFileChooser() = default;

    // The chosen file, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &proposedPath,
                                 const QString &filter) = 0;
};

// The file dialogs of Qt, modal over the parent.
PictureFileChooser *systemPictureFileChooser();

// The user's pictures folder, where both choices start; the home folder when there is none.
QString pictureChooserStartFolder();
