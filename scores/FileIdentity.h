#pragma once

#include <QString>

#include <sys/stat.h>

// Which file stands at a name: enough to tell that another run has replaced it since. Every save
// makes a new file and renames it into place, so a save by anyone changes the inode; the times and
// the size catch a file edited in place, and an inode number used again.
struct FileIdentity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    static FileIdentity of(const struct stat &status);
    // The entry at path itself (a link is not followed); no entry: exists is false.
    static FileIdentity atName(const QString &path);

    bool operator==(const FileIdentity &other) const;
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
};
