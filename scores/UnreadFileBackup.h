#pragma once

#include <QString>

// A results file the game could not read may still hold a table the player wants, so before a save
// replaces it, it is kept under a backup name. The first backup, "<file>.bak", is never replaced:
// it is the one closest to the table the player had, and a later failed load finds a file this game
// wrote after the first one. Later backups go to "<file>.bak.1" up to ".bak.3"; once all are taken,
// ".bak.3" holds the latest. A second name for the file (a hard link) costs nothing and needs no
// reading, which is what failed; where the file system has no hard links the bytes are copied.
// Throws InOutError: naming path where the file cannot be read, else the backup.
void keepUnreadFile(const QString &path, const QString &file);

// The name the next backup of file would take.
QString nextBackupName(const QString &file);
