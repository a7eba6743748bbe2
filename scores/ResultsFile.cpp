#include "ResultsFile.h"

#include "FileLinks.h"
#include "FileReplacement.h"
#include "Windows1252.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLengthByte = 0;
constexpr int kTextStart = 1;

QByteArray encodeRecord(const QString &text)
{
    // The code page spends one byte per character, so the first 200 bytes are the first 200 characters.
    const QByteArray bytes = toWindows1252(text).left(kMaxTextLength);
    QByteArray record(kRecordSize, '\0');
    record[kLengthByte] = static_cast<char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), record.begin() + kTextStart);
    return record;
}

QString decodeRecord(const QByteArray &record)
{
    // A length above 200 only comes from a damaged file; never read past the record.
    const int length = std::min<int>(static_cast<unsigned char>(record.at(kLengthByte)), kMaxTextLength);
    return fromWindows1252(record.mid(kTextStart, length));
}

} // namespace

void loadResults(const QString &path, ResultsTable &table, FileIdentity *identity)
{
    const ResolvedName resolved = resolveLinks(path);
    const QByteArray name = QFile::encodeName(resolved.path);
    if (identity)
        *identity = FileIdentity::atName(resolved.path); // what a load that fails to open failed on
    if (resolved.refusedLink)
        throw InOutError(InOutCode::kFileAccessDenied, path, EACCES);

    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return; // nothing saved yet: the table keeps its defaults

    // No link is followed past the checks above: one put there since is refused, not read. Nor does
    // the open wait: a FIFO put there since would hold the game until someone wrote into it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int systemError = errno == ELOOP ? EACCES : errno;
        throw InOutError(inOutErrorCode(systemError), path, systemError);
    }
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw InOutError(InOutCode::kFileAccessDenied, path, EACCES);
    if (identity)
        *identity = FileIdentity::of(status);
    if (resolved.followedLink && !mayUseLinkTarget(fd))
        throw InOutError(InOutCode::kFileAccessDenied, path, EACCES);

    for (EntryTexts &row : table) {
        // A row only changes once all four of its records have been read.
        EntryTexts loaded;
        for (QString &text : loaded) {
            errno = 0;
            const QByteArray record = file.read(kRecordSize);
            const int systemError = errno;
            if (record.size() < kRecordSize) {
                if (file.error() != QFileDevice::NoError)
                    throw InOutError(inOutErrorCode(file.error(), systemError), path, systemError);
                throw InOutError(InOutCode::kReadBeyondEndOfFile, path);
            }
            text = decodeRecord(record);
        }
        row = loaded;
    }
}

void saveResults(const QString &path, const ResultsTable &table)
{
    QByteArray contents;
    contents.reserve(kRecordCount * kRecordSize);
    for (const EntryTexts &row : table) {
        for (const QString &text : row)
            contents.append(encodeRecord(text));
    }

    removeStrayTemporaryFiles(path);
    replaceFileContents(path, contents);
}
