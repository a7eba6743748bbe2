/*
 * Keeps one file open in a temporary folder and swaps its bytes for each new input. A failure to
 * make the folder, open the file or write it aborts the process, so the fuzzer does not run on
 * with wrong bytes.
 */
#include "InputFile.h"

#include "ResultsFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kMemoryFolder[] = "/dev/shm";
constexpr char kFolderPattern[] = "kelvane-fuzz-XXXXXX";
constexpr char kSpareName[] = "written-back.txt";

QString folderPattern()
{
    const QFileInfo memory(QString::fromLatin1(kMemoryFolder));
    const QString parent = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return parent + u'/' + QString::fromLatin1(kFolderPattern);
}

[[noreturn]] void giveUp(const char *what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

} // namespace

InputFile::InputFile()
    : m_dir(folderPattern())
{
    if (!m_dir.isValid())
        giveUp("no temporary folder");
    m_file.setFileName(m_dir.filePath(QString::fromLatin1(kResultsFileName)));
    // Unbuffered: every write is in the file before the loader opens it by name.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        giveUp("cannot open the input file");
}

void InputFile::replaceContents(const uint8_t *data, size_t size)
{
    const auto length = static_cast<qint64>(size);
    // Truncating first leaves no tail of a longer earlier input, and the seek starts the write at
    // byte 0. A short write counts as a failure too.
    if (!m_file.resize(0) || !m_file.seek(0)
        || m_file.write(reinterpret_cast<const char *>(data), length) != length) {
        giveUp("cannot write the input file");
    }
}

QString InputFile::sparePath() const
{
    return m_dir.filePath(QString::fromLatin1(kSpareName));
}
