/*
 * Takes snapshots of what stands at a name and compares them, so that a change between two moments
 * shows.
 */
#include "FileIdentity.h"

#include <QFile>

namespace {

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

FileIdentity FileIdentity::of(const struct stat &status)
{
    FileIdentity identity;
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modified = status.st_mtim;
    identity.changed = status.st_ctim;
    return identity;
}

FileIdentity FileIdentity::atName(const QString &path)
{
    struct stat status {};
    // Any lstat failure, not just a missing entry, comes back with exists false.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return of(status);
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    // Two absent files are equal, and an absent one never equals a present one.
    if (!exists || !other.exists)
        return exists == other.exists;
    return device == other.device && inode == other.inode && size == other.size
        && sameTime(modified, other.modified) && sameTime(changed, other.changed);
}
