#include "ResultsLock.h"

#include "InOutError.h"
#include "SaveWait.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kLockSuffix = QByteArrayLiteral(".lock");
constexpr mode_t kLockFileMode = 0644; // readable, so another player's copy can lock it too
// Never follows a link, and never waits at the open: a FIFO or a device planted under the lock's
// name would otherwise hold the game there for good.
constexpr int kOpenFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

bool sameFile(int fd, const QByteArray &name)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

// A file system without locks (some network ones): the save goes on as before, unlocked.
bool noLocksHere(int systemError)
{
    return systemError == ENOLCK || systemError == EOPNOTSUPP || systemError == EINVAL;
}

[[noreturn]] void fail(const QString &lock, int systemError)
{
    throw InOutError(inOutErrorCode(systemError), lock, systemError);
}

// Open for writing, because an exclusive flock on NFS needs it; a lock file that only another
// player may write (theirs, 0644) is still good for a lock on a local disk, so then read-only.
int openLockFile(const QString &lock, const QByteArray &name)
{
    int fd = ::open(name.constData(), O_RDWR | kOpenFlags, kLockFileMode);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(name.constData(), O_RDONLY | kOpenFlags, kLockFileMode);
    if (fd < 0)
        fail(lock, errno == ELOOP ? EACCES : errno); // a link where the lock should be is refused
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int systemError = errno;
        ::close(fd);
        fail(lock, systemError);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        fail(lock, S_ISDIR(status.st_mode) ? EISDIR : EACCES);
    }
    return fd;
}

} // namespace

ResultsLock::ResultsLock(const QString &besideFile)
    : m_name(QFile::encodeName(besideFile) + kLockSuffix)
{
    const QString lock = QFile::decodeName(m_name);
    SaveWait::Turn turn;
    for (;;) {
        m_fd = openLockFile(lock, m_name);
        const bool locked = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        const int systemError = errno;
        // The copy that held it may have removed the lock file before letting go; then ours locks
        // nothing another copy would see, and we start again with the file now there.
        if (locked && sameFile(m_fd, m_name))
            return;
        ::close(m_fd);
        m_fd = -1;
        if (locked || systemError == EINTR)
            continue;
        if (noLocksHere(systemError)) {
            ::unlink(m_name.constData()); // no copy can hold it here, and it would only be left behind
            return;
        }
        if (systemError != EWOULDBLOCK)
            fail(lock, systemError);
        if (!turn.pauseOnce())
            throw InOutError(InOutCode::kHeldByAnotherCopy, lock, systemError);
    }
}

ResultsLock::~ResultsLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no one can lock it and be left holding a file nobody else sees.
    ::unlink(m_name.constData());
    ::close(m_fd);
}
