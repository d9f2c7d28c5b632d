/*
 * Keeps one process-wide folder chooser, empty at first. chooseExistingFolder calls it when one is
 * set and falls back to the directories-only file dialog otherwise.
 */
#include "share/FolderChooser.h"

#include <QFileDialog>

namespace {

FolderChooser &installedChooser()
{
    static FolderChooser chooser;
    return chooser;
}

} // namespace

QString chooseExistingFolder(QWidget *parent, const QString &caption, const QString &startFolder)
{
    if (const FolderChooser &chooser = installedChooser())
        return chooser(parent, caption, startFolder);
    return QFileDialog::getExistingDirectory(parent, caption, startFolder, QFileDialog::ShowDirsOnly);
}

void setFolderChooser(FolderChooser chooser)
{
    installedChooser() = std::move(chooser);
}
