#include "UnreadFileBackup.h"

#include "FileReplacement.h"
#include "InOutError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLaterBackups = 3;
constexpr int kReadChunk = 65536;

QString backupName(const QString &file, int number)
{
    const QString first = file + QStringLiteral(".bak");
    return number == 0 ? first : first + u'.' + QString::number(number);
}

bool taken(const QString &name)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(name).constData(), &status) == 0;
}

bool isRegularFile(const QString &name)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(name).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

[[noreturn]] void fail(const QString &name, int systemError)
{
    throw InOutError(inOutErrorCode(systemError), name, systemError);
}

// Calls that say this file system, or this file, cannot have a second name.
bool noHardLinks(int systemError)
{
    return systemError == EPERM || systemError == EOPNOTSUPP || systemError == ENOTSUP || systemError == EXDEV
        || systemError == EMLINK || systemError == ENOSYS;
}

QByteArray readWhole(const QString &path, const QString &file)
{
    // Only a regular file is copied, and the open never waits (a FIFO put there since would block it).
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(path, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fail(path, EACCES);
    }
    QByteArray bytes;
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int systemError = errno;
            ::close(fd);
            fail(path, systemError);
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<int>(got));
    }
    ::close(fd);
    return bytes;
}

} // namespace

QString nextBackupName(const QString &file)
{
    for (int number = 0; number < kLaterBackups; ++number) {
        if (!taken(backupName(file, number)))
            return backupName(file, number);
    }
    return backupName(file, kLaterBackups);
}

void keepUnreadFile(const QString &path, const QString &file)
{
    // Gone since the load, or never a table (a FIFO or a device put in its place): nothing to keep.
    if (!isRegularFile(file))
        return;
    const QString backup = nextBackupName(file);
    const QByteArray backupBytes = QFile::encodeName(backup);
    if (::unlink(backupBytes.constData()) != 0 && errno != ENOENT)
        fail(backup, errno);
    if (::link(QFile::encodeName(file).constData(), backupBytes.constData()) == 0)
        return;
    if (!noHardLinks(errno))
        fail(backup, errno);
    replaceFileContents(backup, readWhole(path, file));
}
