#include "ResultsStore.h"

#include "FileLinks.h"
#include "InOutError.h"
#include "ResultsFile.h"
#include "ResultsLock.h"
#include "UnreadFileBackup.h"

#include <algorithm>

ResultsStore::ResultsStore(const QString &path)
    : m_path(path)
{
}

void ResultsStore::load(ResultsTable &table)
{
    m_loaded = true;
    try {
        loadResults(m_path, table, &m_onDisk);
    } catch (const InOutError &error) {
        // A link that is not followed was never read, and what it points to is not ours to keep.
        m_unreadFileOnDisk = error.code() != InOutCode::kReadBeyondEndOfFile && !resolveLinks(m_path).refusedLink;
        throw;
    }
}

ResultsTable ResultsStore::rankNewEntry(const StagedRows &rows)
{
    const ResultsTable ranked = rankEntries(rows);
    m_newEntries.push_back(rows[kTableRows]);
    return ranked;
}

void ResultsStore::clear()
{
    m_cleared = true;
    m_newEntries.clear();
}

ResultsTable ResultsStore::withNewEntries(ResultsTable table) const
{
    for (const EntryTexts &entry : m_newEntries) {
        StagedRows rows;
        std::copy(table.begin(), table.end(), rows.begin());
        rows[kTableRows] = entry;
        table = rankEntries(rows);
    }
    return table;
}

ResultsTable ResultsStore::save(const ResultsTable &table)
{
    const ResolvedName resolved = resolveLinks(m_path);
    const ResultsLock lock(m_path, resolved.path);

    ResultsTable written = table;
    bool unread = m_unreadFileOnDisk;
    if (m_loaded && !m_cleared && FileIdentity::atName(resolved.path) != m_onDisk) {
        // Another run has saved since this one loaded (or last saved): its table is the newer one.
        ResultsTable onDisk = defaultTable();
        bool readable = true;
        unread = false;
        try {
            loadResults(m_path, onDisk);
        } catch (const InOutError &error) {
            // A file that ends early still holds its first rows; one that cannot be read is kept.
            readable = error.code() == InOutCode::kReadBeyondEndOfFile;
            unread = !readable && !resolveLinks(m_path).refusedLink;
        }
        try {
            if (readable)
                written = withNewEntries(onDisk);
        } catch (const InvalidInteger &) {
            // A number in that table that is no number: this run's own table, as a save always wrote.
        }
    }
    m_unreadFileOnDisk = unread;
    if (unread && !resolved.refusedLink)
        keepUnreadFile(m_path, resolved.path);
    // Kept: a failure below leaves it in place, and a retry needs no second backup of it.
    m_unreadFileOnDisk = false;

    saveResults(m_path, written);
    m_onDisk = FileIdentity::atName(resolveLinks(m_path).path);
    m_loaded = true;
    m_cleared = false;
    m_newEntries.clear();
    return written;
}
