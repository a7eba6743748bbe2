#include "FileBytes.h"
#include "InOutError.h"
#include "ResultsBytes.h"
#include "ResultsFile.h"
#include "ResultsStore.h"
#include "TableText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The results file as runs of the game use it: several copies saving into one folder, and links.
namespace {

constexpr char kOtherUser[] = "nobody";
constexpr mode_t kSharedFolderMode = 01777; // sticky and world-writable, as /tmp
constexpr mode_t kPlainFolderMode = 0755;

EntryTexts win(const QString &name, const QString &score = QStringLiteral("1736"))
{
    return entry(name, "4", "Beginner", score);
}

// What the game does at a win: the winner staged below the table and ranked in.
ResultsTable rankWin(ResultsStore &store, const ResultsTable &table, const EntryTexts &winner)
{
    StagedRows rows;
    std::copy(table.begin(), table.end(), rows.begin());
    rows[kTableRows] = winner;
    return store.rankNewEntry(rows);
}

ResultsTable tableOf(const QList<EntryTexts> &top)
{
    ResultsTable table = defaultTable();
    std::copy(top.begin(), top.end(), table.begin());
    return table;
}

ResultsTable loadedTable(const QString &path)
{
    ResultsTable table = defaultTable();
    loadResults(path, table);
    return table;
}

bool isLink(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

uid_t otherUser()
{
    const passwd *entry = ::getpwnam(kOtherUser);
    return entry ? entry->pw_uid : 0;
}

// Who owns the link, and the folder it lies in.
enum class LinkCase { OwnLinkToOwnFile, OthersLinkInSharedFolder, OthersLinkInPlainFolder, OwnLinkToOthersFile,
                      DanglingLink, LinkToFolder };

} // namespace

Q_DECLARE_METATYPE(LinkCase)

class TestResultsStore : public QObject
{
    Q_OBJECT

private slots:
    void copiesSavingInTurnKeepEveryWin_data();
    void copiesSavingInTurnKeepEveryWin();
    void clearDropsOnlyTheRowsThisRunSaw_data();
    void clearDropsOnlyTheRowsThisRunSaw();
    void clearKeepsWhatItNeverSaw();
    void ownSaveIsNotTakenForAnothers();
    void links_data();
    void links();
};

void TestResultsStore::copiesSavingInTurnKeepEveryWin_data()
{
    QTest::addColumn<QStringList>("exitOrder");
    QTest::addColumn<QStringList>("expected");

    // Copies a, b, c each win once (c's score is higher); equal scores stay in the order saved.
    QTest::newRow("a b c") << QStringList { "a", "b", "c" } << QStringList { "c", "a", "b", "Old" };
    QTest::newRow("c b a") << QStringList { "c", "b", "a" } << QStringList { "c", "b", "a", "Old" };
    QTest::newRow("b a") << QStringList { "b", "a" } << QStringList { "b", "a", "Old" };
}

void TestResultsStore::copiesSavingInTurnKeepEveryWin()
{
    QFETCH(QStringList, exitOrder);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    const ResultsTable old = tableOf({ win("Old", "900") });
    saveResults(path, old);

    const QMap<QString, EntryTexts> wins { { "a", win("a") }, { "b", win("b") }, { "c", win("c", "5000") } };
    std::map<QString, ResultsStore> stores;
    std::map<QString, ResultsTable> tables;
    for (const QString &copy : exitOrder) {
        stores.emplace(copy, ResultsStore(path));
        tables[copy] = defaultTable();
        stores.at(copy).load(tables[copy]);
    }
    for (const QString &copy : exitOrder)
        tables[copy] = rankWin(stores.at(copy), tables[copy], wins[copy]);
    ResultsTable written;
    for (const QString &copy : exitOrder)
        written = stores.at(copy).save(tables[copy]);

    // The last save wrote what the file holds, and shows it.
    QCOMPARE(tableText(loadedTable(path)), tableText(written));
    QStringList names;
    for (const EntryTexts &row : written)
        names.append(row[EntryField::kName]);
    while (expected.size() < kTableRows)
        expected.append(QStringLiteral("Unknown"));
    QCOMPARE(names, expected);
}

void TestResultsStore::clearDropsOnlyTheRowsThisRunSaw_data()
{
    QTest::addColumn<bool>("otherSavesFirst");
    QTest::addColumn<bool>("otherClearsToo");
    QTest::addColumn<QStringList>("expected");

    // "clearing" loads Old, clears, wins "mine"; "other" loads Old and wins "theirs".
    QTest::newRow("other saves after the clear") << false << false << QStringList { "theirs", "mine" };
    QTest::newRow("other saves before the clear") << true << false << QStringList { "theirs", "mine" };
    QTest::newRow("both clear") << false << true << QStringList { "theirs", "mine" };
}

void TestResultsStore::clearDropsOnlyTheRowsThisRunSaw()
{
    QFETCH(bool, otherSavesFirst);
    QFETCH(bool, otherClearsToo);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    // Two equal rows: each seen row takes out one, not every row like it.
    saveResults(path, tableOf({ win("Old", "900"), win("Twin", "800"), win("Twin", "800") }));

    ResultsStore clearing(path);
    ResultsTable clearingTable = defaultTable();
    clearing.load(clearingTable);
    ResultsStore other(path);
    ResultsTable otherTable = defaultTable();
    other.load(otherTable);
    if (otherClearsToo) {
        other.clear();
        otherTable = defaultTable();
    }
    otherTable = rankWin(other, otherTable, win("theirs"));

    if (otherSavesFirst)
        other.save(otherTable);
    clearing.clear();
    clearingTable = rankWin(clearing, defaultTable(), win("mine"));
    if (!otherSavesFirst)
        other.save(otherTable);
    const ResultsTable written = clearing.save(clearingTable);

    // What the player emptied is gone; what another copy won is not, whenever it was saved.
    QList<EntryTexts> rows;
    for (const QString &name : expected)
        rows.append(win(name));
    QCOMPARE(tableText(loadedTable(path)), tableText(tableOf(rows)));
    QCOMPARE(tableText(written), tableText(tableOf(rows)));
}

void TestResultsStore::clearKeepsWhatItNeverSaw()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    saveResults(path, tableOf({ win("Old", "900") }));

    ResultsStore clearing(path);
    ResultsTable clearingTable = defaultTable();
    clearing.load(clearingTable);
    // Another copy started later, from a file this run never read, with a row of its own.
    ResultsStore later(path);
    ResultsTable laterTable = defaultTable();
    later.load(laterTable);
    later.save(rankWin(later, laterTable, win("Unseen", "5000")));
    ResultsStore third(path);
    ResultsTable thirdTable = defaultTable();
    third.load(thirdTable);

    clearing.clear();
    clearing.save(defaultTable());
    QCOMPARE(tableText(loadedTable(path)), tableText(tableOf({ win("Unseen", "5000") })));
    // A second clear, after that save, sees the table that save wrote: now it goes too.
    clearing.clear();
    clearing.save(defaultTable());
    QCOMPARE(tableText(loadedTable(path)), tableText(defaultTable()));
}

void TestResultsStore::ownSaveIsNotTakenForAnothers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);

    ResultsStore store(path);
    ResultsTable table = defaultTable();
    store.load(table);
    table = rankWin(store, table, win("first"));
    table = store.save(table);
    // Cleared in the grid but not through the store: a second save must not merge "first" back in.
    table = rankWin(store, tableOf({}), win("second"));
    store.save(table);

    QCOMPARE(tableText(loadedTable(path)), tableText(tableOf({ win("second") })));
}

void TestResultsStore::links_data()
{
    QTest::addColumn<LinkCase>("linkCase");
    QTest::addColumn<bool>("followed");

    QTest::newRow("own link to own file") << LinkCase::OwnLinkToOwnFile << true;
    QTest::newRow("another's link in a shared folder") << LinkCase::OthersLinkInSharedFolder << false;
    QTest::newRow("another's link in a plain folder") << LinkCase::OthersLinkInPlainFolder << true;
    QTest::newRow("own link to another's file") << LinkCase::OwnLinkToOthersFile << false;
    QTest::newRow("dangling link") << LinkCase::DanglingLink << false;
    QTest::newRow("link to a folder") << LinkCase::LinkToFolder << false;
}

void TestResultsStore::links()
{
    QFETCH(LinkCase, linkCase);
    QFETCH(bool, followed);

    const bool needsOtherUser = linkCase == LinkCase::OthersLinkInSharedFolder
        || linkCase == LinkCase::OthersLinkInPlainFolder || linkCase == LinkCase::OwnLinkToOthersFile;
    if (needsOtherUser && (::geteuid() != 0 || otherUser() == 0))
        QSKIP("handing a file to another user needs root and a user 'nobody'");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QString folder = dir.filePath(QStringLiteral("play"));
    QVERIFY(QDir().mkpath(elsewhere) && QDir().mkpath(folder));
    const QString target = elsewhere + QStringLiteral("/target.txt");
    const QString path = folder + u'/' + QLatin1String(kResultsFileName);

    // Someone's 10,000-byte file, not a table; or the player's own saved table.
    const QByteArray targetBytes = linkCase == LinkCase::OwnLinkToOwnFile || linkCase == LinkCase::OthersLinkInPlainFolder
        ? ResultsBytes::file({ { "Linked", "5", "Expert", "999" } })
        : QByteArray(10000, 'k');
    if (linkCase == LinkCase::LinkToFolder)
        QVERIFY(QDir().mkpath(target));
    else if (linkCase != LinkCase::DanglingLink)
        writeFile(target, targetBytes);
    QVERIFY(QFile::link(target, path));
    // Root may still lack the right to give a file away: in a user namespace, or on a FUSE file
    // system that does not pass ownership on (disorderfs, as a reproducibility check builds on).
    const auto giveAway = [](const QString &name, bool link) {
        const QByteArray bytes = QFile::encodeName(name);
        return (link ? ::lchown(bytes.constData(), otherUser(), static_cast<gid_t>(-1))
                     : ::chown(bytes.constData(), otherUser(), static_cast<gid_t>(-1)))
            == 0;
    };
    const bool linkIsOthers = linkCase == LinkCase::OthersLinkInSharedFolder || linkCase == LinkCase::OthersLinkInPlainFolder;
    if ((linkIsOthers && !giveAway(path, true)) || (linkCase == LinkCase::OwnLinkToOthersFile && !giveAway(target, false)))
        QSKIP(qPrintable(QStringLiteral("root may not hand a file to another user here: a user namespace mapping no other "
                                            "user, or a file system keeping its own owners (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const mode_t folderMode = linkCase == LinkCase::OthersLinkInSharedFolder ? kSharedFolderMode : kPlainFolderMode;
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), folderMode), 0);

    ResultsStore store(path);
    ResultsTable table = defaultTable();
    if (followed) {
        store.load(table);
        QCOMPARE(table[0][EntryField::kName], QStringLiteral("Linked"));
    } else {
        try {
            store.load(table);
            QFAIL("a link that may not be followed was loaded");
        } catch (const InOutError &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("File access denied"));
            QCOMPARE(error.filePath(), QFileInfo(path).absoluteFilePath());
        }
        QCOMPARE(tableText(table), tableText(defaultTable()));
    }
    store.save(rankWin(store, table, win("Winner", "5000")));

    if (followed) {
        // The player's own file is where the table lives; the link stays a link to it.
        QVERIFY(isLink(path));
        QCOMPARE(loadedTable(target)[0][EntryField::kName], QStringLiteral("Winner"));
        QCOMPARE(loadedTable(target)[1][EntryField::kName], QStringLiteral("Linked"));
    } else {
        // Written only at the link's own name: what it led to is untouched, nothing was made there.
        QVERIFY(!isLink(path));
        QCOMPARE(loadedTable(path)[0][EntryField::kName], QStringLiteral("Winner"));
        if (linkCase == LinkCase::DanglingLink)
            QVERIFY(!QFileInfo::exists(target));
        else if (linkCase == LinkCase::LinkToFolder)
            QVERIFY(QDir(target).isEmpty());
        else
            QCOMPARE(readFile(target), targetBytes);
    }
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             linkCase == LinkCase::DanglingLink ? QStringList() : QStringList { "target.txt" });
}

QTEST_GUILESS_MAIN(TestResultsStore)
#include "tst_resultsstore.moc"
