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
        m_known = table;
    } catch (const InOutError &error) {
        m_known = table; // the rows read before the failure are on the screen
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
    // What the player saw go and another copy may have saved too: the table as last read or
    // written. This run's winners since then are in no file yet; forgetting them is enough.
    m_cleared = true;
    m_seenBeforeClear.insert(m_seenBeforeClear.end(), m_known.begin(), m_known.end());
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

ResultsTable ResultsStore::withoutClearedRows(const ResultsTable &onDisk) const
{
    // Each row seen is taken out once: another copy's win that happens to equal one stays as often
    // as it was saved beyond it. What is left keeps its order, and the free places at the bottom
    // get the defaults, as a cleared table has them.
    std::vector<EntryTexts> seen = m_seenBeforeClear;
    ResultsTable kept = defaultTable();
    auto next = kept.begin();
    for (const EntryTexts &row : onDisk) {
        const auto match = std::find(seen.begin(), seen.end(), row);
        if (match != seen.end())
            seen.erase(match);
        else
            *next++ = row;
    }
    return kept;
}

ResultsTable ResultsStore::save(const ResultsTable &table)
{
    const ResolvedName resolved = resolveLinks(m_path);
    const ResultsLock lock(resolved.path);

    ResultsTable written = table;
    bool unread = m_unreadFileOnDisk;
    if (m_loaded && FileIdentity::atName(resolved.path) != m_onDisk) {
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
                written = withNewEntries(m_cleared ? withoutClearedRows(onDisk) : onDisk);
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
    m_known = written;
    m_loaded = true;
    m_cleared = false;
    m_seenBeforeClear.clear();
    m_newEntries.clear();
    return written;
}
