#include "ResultsFile.h"

#include "Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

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

// QSaveFile refuses some targets itself before any system call, leaving errno meaningless.
int saveSystemError(const QString &path, int capturedErrno)
{
    const QFileInfo target(path);
    if (target.isDir())
        return EISDIR;
    if (target.exists() && !target.isWritable())
        return EACCES;
    return capturedErrno;
}

[[noreturn]] void throwSaveError(const QString &path, const QFileDevice &file, int capturedErrno)
{
    throw InOutError(inOutErrorCode(file.error(), saveSystemError(path, capturedErrno)));
}

} // namespace

void loadResults(const QString &path, ResultsTable &table)
{
    if (!QFileInfo(path).isFile())
        return; // nothing saved yet: the table keeps its defaults

    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw InOutError(inOutErrorCode(file.error(), errno));

    for (EntryTexts &row : table) {
        // A row only changes once all four of its records have been read.
        EntryTexts loaded;
        for (QString &text : loaded) {
            errno = 0;
            const QByteArray record = file.read(kRecordSize);
            const int systemError = errno;
            if (record.size() < kRecordSize) {
                if (file.error() != QFileDevice::NoError)
                    throw InOutError(inOutErrorCode(file.error(), systemError));
                throw InOutError(InOutCode::kReadBeyondEndOfFile);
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

    // QSaveFile writes beside the target and renames only on commit, so a failure keeps the old file.
    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so a write failure shows at write() with its errno still fresh.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throwSaveError(path, file, errno);

    errno = 0;
    const qint64 written = file.write(contents);
    const int writeErrno = errno;
    if (written != contents.size()) {
        // A short write without an error is the disk filling up.
        if (written >= 0 && file.error() == QFileDevice::NoError)
            throw InOutError(InOutCode::kDiskFull);
        throwSaveError(path, file, writeErrno);
    }

    errno = 0;
    if (!file.commit())
        throwSaveError(path, file, errno);
}
