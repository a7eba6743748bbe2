#pragma once

#include <QString>

// Held while a save reads the results file again and replaces it, so that copies of the game in
// one folder save one after the other: each sees what the one before it wrote, and none removes
// another's temporary file. An flock on "<file>.lock" beside the file; the lock file is removed
// again on release, so a folder holds nothing new between saves.
class ResultsLock
{
public:
    // Waits for a copy that is saving, as SaveWait.h says. Throws InOutError naming the lock file
    // if it cannot be had: kHeldByAnotherCopy once the wait is over; a lock file that is a link, a
    // folder or any other special file is refused, and never opened in a way that could block.
    explicit ResultsLock(const QString &besideFile);
    ~ResultsLock();

    ResultsLock(const ResultsLock &) = delete;
    ResultsLock &operator=(const ResultsLock &) = delete;

private:
    QByteArray m_name;
    int m_fd = -1;
};
