#include "ResultsFile.h"

#include "FileReplacement.h"
#include "Windows1252.h"

#include <QFile>
#include <QFileInfo>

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

} // namespace

void loadResults(const QString &path, ResultsTable &table)
{
    if (!QFileInfo(path).isFile())
        return; // nothing saved yet: the table keeps its defaults

    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int systemError = errno;
        throw InOutError(inOutErrorCode(file.error(), systemError), path, systemError);
    }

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
