/*
 * Supplies the default PictureFileChooser, which hands each request straight to Qt's static file
 * dialogs, and the folder where those dialogs start.
 */
#include "pages/oled/PictureFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

class DialogPictureFileChooser : public PictureFileChooser
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }

    QString saveFileName(QWidget *parent, const QString &caption, const QString &proposedPath,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter);
    }
};

} // namespace

PictureFileChooser *systemPictureFileChooser()
{
    // A function-local static, made on the first call and living until exit; callers get a shared
    // pointer and must not delete it.
    static DialogPictureFileChooser chooser;
    return &chooser;
}

QString pictureChooserStartFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures location may be empty or may not exist as a folder yet; either case falls back
    // to the home folder.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}
