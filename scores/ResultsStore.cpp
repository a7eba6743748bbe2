#include "ResultsStore.h"

#include "InOutError.h"
#include "ResultsFile.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {
const QString kBackupSuffix = QStringLiteral(".bak");
}

ResultsStore::ResultsStore(const QString &path)
    : m_path(path)
{
}

QString ResultsStore::backupPath() const
{
    return m_path + kBackupSuffix;
}

void ResultsStore::load(ResultsTable &table)
{
    try {
        loadResults(m_path, table);
    } catch (const InOutError &error) {
        m_unreadFileOnDisk = error.code() != InOutCode::kReadBeyondEndOfFile;
        throw;
    }
}

void ResultsStore::save(const ResultsTable &table)
{
    if (m_unreadFileOnDisk)
        keepUnreadFile();
    saveResults(m_path, table);
    m_unreadFileOnDisk = false;
}

// A second name for the old file, so nothing has to read it: reading is what failed.
void ResultsStore::keepUnreadFile() const
{
    const QByteArray file = QFile::encodeName(m_path);
    const QByteArray backup = QFile::encodeName(backupPath());
    if (::access(file.constData(), F_OK) != 0)
        return; // gone since the load: nothing left to keep
    if (::unlink(backup.constData()) != 0 && errno != ENOENT)
        throw InOutError(inOutErrorCode(errno), backupPath(), errno);
    if (::link(file.constData(), backup.constData()) != 0)
        throw InOutError(inOutErrorCode(errno), backupPath(), errno);
}
