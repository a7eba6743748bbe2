#pragma once

#include "HighScoreTable.h"

#include <QString>

// The results file as the game uses it during a run: loaded once at start, saved on the way out.
// It remembers how the load went, because a file the game could not read may still hold a table
// the player wants: the first save after such a load keeps it beside the new one as "<name>.bak".
// A file that merely ends early was read as far as it goes and is simply written anew.
class ResultsStore
{
public:
    explicit ResultsStore(const QString &path);

    QString path() const { return m_path; }
    QString backupPath() const;

    // As loadResults; throws InOutError.
    void load(ResultsTable &table);
    // As saveResults, keeping an unread old file first; throws InOutError.
    void save(const ResultsTable &table);

private:
    void keepUnreadFile() const;

    QString m_path;
    bool m_unreadFileOnDisk = false;
};
