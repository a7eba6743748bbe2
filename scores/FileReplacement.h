#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's contents so that a reader finds either the old file or the whole new one:
// the bytes go to a temporary file beside it ("<name>.XXXXXX", six letters), which is synced
// and renamed over the file; the directory is synced after the rename. A symbolic link is
// followed only as FileLinks.h allows, so the player's own file it leads to is replaced; a link
// refused there is itself replaced, and its target never touched. Throws InOutError naming the
// file; until the rename the old file stays as it was and the temporary file is removed. After
// the rename nothing throws: a folder that cannot be synced is reported on standard error.
void replaceFileContents(const QString &path, const QByteArray &contents);

// Removes temporary files that a save cut short (a kill between naming and renaming) left
// beside the file: exactly the file's name, a dot and six letters, and nothing else.
void removeStrayTemporaryFiles(const QString &path);
