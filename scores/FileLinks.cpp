#include "FileLinks.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinks = 40; // as many links in a row as the kernel follows

bool isStickyAndWorldWritable(const struct stat &folder)
{
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// The kernel's rule (fs.protected_symlinks), applied whether or not the system has it switched on.
bool mayFollow(const QString &link, const struct stat &linkStatus)
{
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(link).path()).constData(), &folder) != 0)
        return false;
    return !isStickyAndWorldWritable(folder) || linkStatus.st_uid == ::geteuid()
        || folder.st_uid == linkStatus.st_uid;
}

bool isPlayersRegularFile(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

QString linkTarget(const QString &link)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof buffer))
        return {};
    const QString target = QFile::decodeName(QByteArray(buffer, static_cast<int>(length)));
    if (target.startsWith(u'/'))
        return target;
    return QFileInfo(link).path() + u'/' + target;
}

} // namespace

ResolvedName resolveLinks(const QString &name)
{
    const ResolvedName refused { name, false, true };
    QString current = name;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status {};
        if (::lstat(QFile::encodeName(current).constData(), &status) != 0) {
            if (links == 0)
                return { name }; // nothing there, or nothing we can see: the callers' own calls will say
            return refused;      // a link to nowhere: following it would create a file where it points
        }
        if (!S_ISLNK(status.st_mode)) {
            if (links == 0)
                return { name };
            return isPlayersRegularFile(status) ? ResolvedName { current, true, false } : refused;
        }
        if (!mayFollow(current, status))
            return refused;
        current = linkTarget(current);
        if (current.isEmpty())
            return refused;
    }
    return refused;
}

bool mayUseLinkTarget(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && isPlayersRegularFile(status);
}
