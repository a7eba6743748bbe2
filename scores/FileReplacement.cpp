#include "FileReplacement.h"

#include "InOutError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary names follow the pattern Qt's QSaveFile uses, which earlier versions of the game
// saved through, so one clean-up serves the leftovers of both.
constexpr int kRandomLetters = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kLetterCount = sizeof(kLetters) - 1;
constexpr int kNameAttempts = 100;
constexpr int kMaxLinkDepth = 128;
constexpr mode_t kNewFileMode = 0666; // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;

// A failed call names the file the player knows, whatever part of the save went wrong.
[[noreturn]] void fail(const QString &path, int systemError)
{
    throw InOutError(inOutErrorCode(systemError), path, systemError);
}

QString resolvedPath(const QString &path)
{
    QFileInfo target(path);
    for (int depth = 0; depth < kMaxLinkDepth && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    return target.filePath();
}

QByteArray randomLetters()
{
    QByteArray letters(kRandomLetters, '\0');
    for (char &letter : letters)
        letter = kLetters[QRandomGenerator::global()->bounded(kLetterCount)];
    return letters;
}

// The descriptor of a new temporary file beside target, and its name.
int createTemporaryFile(const QString &target, QByteArray &name)
{
    const QByteArray base = QFile::encodeName(target) + '.';
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = base + randomLetters();
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes everything or returns false with errno set. After a short write the rest is written
// again, so the errno is the system's own reason for stopping (a full disk, a quota, an I/O error).
bool writeAll(int fd, const QByteArray &contents)
{
    const char *data = contents.constData();
    qint64 left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC; // no progress and no reason given: nothing more fits
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A file system that cannot sync at all (EINVAL) has nothing more to offer; any other failure counts.
bool synced(int result)
{
    return result == 0 || errno == EINVAL;
}

void syncDirectory(const QString &path, const QString &target)
{
    const QByteArray directory = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory we may write into but not read cannot be opened for syncing; the rename stands.
    if (fd < 0) {
        if (errno == EACCES)
            return;
        fail(path, errno);
    }
    const bool ok = synced(::fsync(fd));
    const int syncErrno = errno;
    ::close(fd);
    if (!ok)
        fail(path, syncErrno);
}

} // namespace

void replaceFileContents(const QString &path, const QByteArray &contents)
{
    const QString target = resolvedPath(path);
    const QByteArray targetName = QFile::encodeName(target);

    struct stat existing {};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        fail(path, EISDIR);
    // A file the player made read-only stays as it is, as it would if written in place.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        fail(path, EACCES);

    QByteArray temporaryName;
    const int fd = createTemporaryFile(target, temporaryName);
    if (fd < 0)
        fail(path, errno);

    // Once the temporary file exists, every failure removes it before reporting.
    const auto abandon = [&](int systemError, bool stillOpen) {
        if (stillOpen)
            ::close(fd);
        ::unlink(temporaryName.constData());
        fail(path, systemError);
    };
    if (exists && ::fchmod(fd, existing.st_mode & kPermissionBits) != 0)
        abandon(errno, true);
    if (!writeAll(fd, contents))
        abandon(errno, true);
    // The data must be on the disk before the name points at it, or a crash could leave an empty file.
    if (!synced(::fdatasync(fd)))
        abandon(errno, true);
    if (::close(fd) != 0)
        abandon(errno, false);
    if (::rename(temporaryName.constData(), targetName.constData()) != 0)
        abandon(errno, false);
    // From here on the new file is in place; syncing the directory makes the rename itself last.
    syncDirectory(path, target);
}

void removeStrayTemporaryFiles(const QString &path)
{
    const QFileInfo target(resolvedPath(path));
    const QRegularExpression stray(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z]{%1}").arg(kRandomLetters)));
    const QDir directory = target.absoluteDir();
    const QFileInfoList entries = directory.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        // A leftover that cannot be removed costs only its space; the save goes on regardless.
        if (stray.match(entry.fileName()).hasMatch())
            QFile::remove(entry.filePath());
    }
}
