#include "ResultsLock.h"

#include "InOutError.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kLockSuffix = QByteArrayLiteral(".lock");
constexpr mode_t kLockFileMode = 0644; // readable, so another player's copy can lock it too
// A save takes milliseconds; a copy holding the lock this long is stuck, and the player gets the box.
constexpr int kLongestWaitMs = 10000;
constexpr int kPollMs = 20;

bool sameFile(int fd, const QByteArray &name)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

} // namespace

ResultsLock::ResultsLock(const QString &path, const QString &besideFile)
    : m_name(QFile::encodeName(besideFile) + kLockSuffix)
{
    for (int waitedMs = 0;;) {
        m_fd = ::open(m_name.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
        if (m_fd < 0)
            throw InOutError(inOutErrorCode(errno), path, errno);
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
        // A file system without locks (some network ones): save as before, unlocked.
        if (systemError == ENOLCK || systemError == EOPNOTSUPP || systemError == EINVAL)
            return;
        if (systemError != EWOULDBLOCK || waitedMs >= kLongestWaitMs)
            throw InOutError(inOutErrorCode(systemError), path, systemError);
        QThread::msleep(kPollMs);
        waitedMs += kPollMs;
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
