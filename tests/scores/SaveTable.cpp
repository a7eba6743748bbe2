// A tiny program that saves a known table to a results file, for running under strace with faults
// injected into its system calls. Usage: kelvane_save_table [--load] [--win NAME] [--fsize BYTES] PATH
//   --load        load the file first, as the game does at start (through the same ResultsStore)
//   --win NAME    rank a Beginner win in four clicks (score 1736) by NAME into the loaded table,
//                 as the game does, and save that table instead of the known one
//   --fsize BYTES lower the file-size limit, so that a write stops short for real
//   --patience MS how long a save waits for another copy's lock before it gives up
// Prints one line per failure, "load|message|path|reason" or "save|message|path|reason",
// and "saved" once the table is saved. Row 1 of the table is "Fault", "7", "Master", "123";
// the other rows are the defaults.
#include "InOutError.h"
#include "ResultsStore.h"
#include "SaveWait.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

void report(const char *operation, const InOutError &error)
{
    const QByteArray reason = error.systemError() ? QByteArray(std::strerror(error.systemError())) : QByteArray();
    std::printf("%s|%s|%s|%s\n", operation, error.what(), error.filePath().toLocal8Bit().constData(),
                reason.constData());
    std::fflush(stdout);
}

bool lowerFileSizeLimit(const char *bytes)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = std::strtoull(bytes, nullptr, 10);
    // As in the game, a write past the limit fails instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    bool load = false;
    QString winner;
    bool win = false;
    int arg = 1;
    for (; arg < argc - 1; ++arg) {
        if (std::strcmp(argv[arg], "--load") == 0) {
            load = true;
        } else if (std::strcmp(argv[arg], "--win") == 0 && arg + 1 < argc - 1) {
            win = true;
            winner = QString::fromLocal8Bit(argv[++arg]);
        } else if (std::strcmp(argv[arg], "--fsize") == 0 && arg + 1 < argc - 1) {
            if (!lowerFileSizeLimit(argv[++arg]))
                return 2;
        } else if (std::strcmp(argv[arg], "--patience") == 0 && arg + 1 < argc - 1) {
            SaveWait::setLongestWait(std::chrono::milliseconds(std::strtol(argv[++arg], nullptr, 10)));
        } else {
            return 2;
        }
    }
    if (arg != argc - 1)
        return 2;

    ResultsStore store(QString::fromLocal8Bit(argv[arg]));
    ResultsTable table = defaultTable();
    if (load) {
        try {
            store.load(table);
        } catch (const InOutError &error) {
            report("load", error);
        }
    }
    if (win) {
        StagedRows rows;
        std::copy(table.begin(), table.end(), rows.begin());
        rows[kTableRows] = { winner, QStringLiteral("4"), QStringLiteral("Beginner"), QStringLiteral("1736") };
        table = store.rankNewEntry(rows);
    } else {
        table = defaultTable();
        table[0] = { QStringLiteral("Fault"), QStringLiteral("7"), QStringLiteral("Master"), QStringLiteral("123") };
    }
    try {
        store.save(table);
    } catch (const InOutError &error) {
        report("save", error);
        return 1;
    }
    std::printf("saved\n");
    std::fflush(stdout);
    return 0;
}
