#pragma once

#include "FileIdentity.h"
#include "HighScoreTable.h"
#include "Ranking.h"

#include <QString>

#include <vector>

// The results file as the game uses it during a run: loaded once at start, saved on the way out.
// Other copies of the game may share the folder and save in between, so it remembers which file it
// loaded and the winners this run added since; a save finding another file there ranks those
// winners into that table rather than writing over it. A Clear Results takes out of that table the
// rows this run had seen when it was cleared, so the wins other copies saved since stay. It also remembers how the load went, because a file the game could not read
// may still hold a table the player wants: the first save after such a load keeps it (see
// UnreadFileBackup.h). A file that merely ends early was read as far as it goes and is simply
// written anew.
class ResultsStore
{
public:
    explicit ResultsStore(const QString &path);

    // As loadResults; throws InOutError.
    void load(ResultsTable &table);
    // The staged winner (the last row) ranked into the table, as rankEntries, which may throw;
    // a ranked winner is remembered for the save.
    ResultsTable rankNewEntry(const StagedRows &rows);
    // The table was emptied: the next save drops the rows this run had seen, wherever they stand by then.
    void clear();
    // Saves under the results file's lock and returns the table written: this run's table, or the
    // one another run saved since, with this run's winners ranked in. Keeps an unread old file
    // first. Throws InOutError, and then the file is as it was.
    ResultsTable save(const ResultsTable &table);

private:
    ResultsTable withNewEntries(ResultsTable table) const;
    ResultsTable withoutClearedRows(const ResultsTable &onDisk) const;

    QString m_path;
    bool m_loaded = false;
    FileIdentity m_onDisk; // the file this run last read or wrote
    ResultsTable m_known = defaultTable(); // ... and the table it held
    bool m_unreadFileOnDisk = false;
    bool m_cleared = false;
    std::vector<EntryTexts> m_seenBeforeClear; // every row on the screen at a Clear Results
    std::vector<EntryTexts> m_newEntries; // in the order they were confirmed
};
