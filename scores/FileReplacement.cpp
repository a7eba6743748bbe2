#include "FileReplacement.h"

#include "FileLinks.h"
#include "InOutError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Our own system calls rather than QSaveFile: Qt 6.4's QSaveFile ignores what fdatasync and close
// return, so a full disk or an I/O error at the end could pass for a saved table.
namespace {

// The temporary names follow the pattern Qt's QSaveFile uses, which earlier versions of the game
// saved through, so one clean-up serves the leftovers of both.
constexpr int kRandomLetters = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kLetterCount = sizeof(kLetters) - 1;
constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666; // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;

// A failed call names the file the player knows, whatever part of the save went wrong.
[[noreturn]] void fail(const QString &path, int systemError)
{
    throw InOutError(inOutErrorCode(systemError), path, systemError);
}

void reportUnsyncedFolder(const QString &path, int systemError)
{
    std::fprintf(stderr, "Kelvane: the high scores are saved in %s, but its folder could not be synced: %s\n",
                 QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), std::strerror(systemError));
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

// Once the rename is done the new table is in place and the save has succeeded; a folder that cannot
// be synced only means the rename might not survive a power cut, which no answer in a box would mend.
void syncDirectory(const QString &path, const QString &target)
{
    const QByteArray directory = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory we may write into but not read cannot be opened for syncing; the rename stands.
    if (fd < 0) {
        if (errno != EACCES)
            reportUnsyncedFolder(path, errno);
        return;
    }
    const bool ok = synced(::fsync(fd));
    const int syncErrno = errno;
    ::close(fd);
    if (!ok)
        reportUnsyncedFolder(path, syncErrno);
}

} // namespace

void replaceFileContents(const QString &path, const QByteArray &contents)
{
    const ResolvedName resolved = resolveLinks(path);
    const QString target = resolved.path;
    const QByteArray targetName = QFile::encodeName(target);

    // A refused link is replaced itself; it has no permissions of its own to keep.
    struct stat existing {};
    const bool exists = ::lstat(targetName.constData(), &existing) == 0 && !S_ISLNK(existing.st_mode);
    if (exists && S_ISDIR(existing.st_mode))
        fail(path, EISDIR);
    // A file the player made read-only stays as it is, as it would if written in place; the system
    // says why it cannot be written (a read-only file system is not a matter of permissions).
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        fail(path, errno);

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
    // The old mode, but never one that keeps the player from reading the table back (0200 would
    // make every later start fail its load and keep yet another backup).
    if (exists && ::fchmod(fd, (existing.st_mode & kPermissionBits) | kOwnerReadWrite) != 0)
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
    const QFileInfo target(resolveLinks(path).path);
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
