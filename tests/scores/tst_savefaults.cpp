#include "ResultsBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QDeadlineTimer>

// Faults injected with strace into the system calls of a real save (tests/scores/SaveTable.cpp):
// each must come back as the error the system gave, and leave the old file as it was.
namespace {

constexpr char kResultsName[] = "KelvaneResults.txt";
constexpr int kSmallFileLimit = 4096; // about half a table: the first write stops short
constexpr int kHelperTimeoutMs = 30000;
constexpr int kPollMs = 5;
// Long enough for a second save to start, load and reach the lock while the first one waits.
constexpr int kRenameDelayMicroseconds = 1500000;

// The table the helper saves, and an older one to be kept.
QByteArray savedBytes()
{
    return ResultsBytes::file({ { "Fault", "7", "Master", "123" } });
}

QByteArray oldBytes()
{
    return ResultsBytes::file({ { "Old", "5", "Expert", "999" }, { "Older", "6", "Expert", "998" } });
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(it.fileName(), readFile(path));
    }
    return entries;
}

// Which call of a system call to tamper with.
enum class Target {
    TemporaryFile, // the call on the temporary file (its descriptor, or its name)
    Directory,     // the call on the directory's descriptor
    ResultsFile,   // the call on the results file's descriptor, or its name
};

// Finds, in a log of "strace -o" of one process, the invocation number of the first call of
// syscall aimed at target, counting every call of that syscall as strace's when= does.
int invocationNumber(const QByteArray &log, const QString &syscall, Target target, const QString &directory)
{
    const QString results = QDir(directory).filePath(kResultsName);
    const QRegularExpression temporary(QRegularExpression::escape(results) + QStringLiteral("\\.[A-Za-z]{6}\""));
    const QRegularExpression line(QStringLiteral("^(\\w+)\\((.*)\\)\\s+=\\s+(-?\\d+)"));
    QMap<int, QString> pathOf; // open descriptors
    int count = 0;
    for (const QByteArray &raw : log.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(raw));
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1);
        const QString args = match.captured(2);
        const int result = match.captured(3).toInt();
        const int fd = args.section(u',', 0, 0).toInt();
        QString aimedAt = pathOf.value(fd);
        const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).match(args);
        if (name == QLatin1String("openat") || name == QLatin1String("rename") || name == QLatin1String("link")
            || name == QLatin1String("access"))
            aimedAt = quoted.captured(1);

        if (name == syscall) {
            ++count;
            const bool hit = (target == Target::TemporaryFile && temporary.match(aimedAt + u'"').hasMatch())
                || (target == Target::Directory && aimedAt == directory)
                || (target == Target::ResultsFile && aimedAt == results);
            if (hit)
                return count;
        }
        if (name == QLatin1String("openat") && result >= 0)
            pathOf.insert(result, aimedAt);
        if (name == QLatin1String("close"))
            pathOf.remove(fd);
    }
    return 0;
}

struct Run
{
    QStringList output;
    QString errors; // standard error
    int exitCode = -1;
};

QByteArray winnersBytes(const QList<QStringList> &names)
{
    QList<QStringList> rows;
    for (const QStringList &name : names)
        rows.append({ name.first(), "4", "Beginner", "1736" });
    return ResultsBytes::file(rows);
}

// LeakSanitizer cannot work under ptrace and would end a sanitizer build's helper with its own error.
QProcessEnvironment helperEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asanOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asanOptions + (asanOptions.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    return environment;
}

bool waitForTemporaryFile(const QString &directory)
{
    const QRegularExpression temporary(QStringLiteral("^KelvaneResults\\.txt\\.[A-Za-z]{6}$"));
    QDeadlineTimer deadline(kHelperTimeoutMs);
    while (!deadline.hasExpired()) {
        for (const QString &name : QDir(directory).entryList(QDir::Files | QDir::Hidden)) {
            if (temporary.match(name).hasMatch())
                return true;
        }
        QThread::msleep(kPollMs);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Target)

class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faultKeepsTheOldFile_data();
    void faultKeepsTheOldFile();
    void failedDirectorySyncIsOnlyReported();
    void unreadableFileIsKeptBesideTheNewOne_data();
    void unreadableFileIsKeptBesideTheNewOne();
    void failedLoadsInARowKeepTheFirstBackup_data();
    void failedLoadsInARowKeepTheFirstBackup();
    void twoSavesAtTheSameInstantBothCount();

private:
    // Runs the helper under strace, the syscall's call on target failing as injection says;
    // offset picks a later call (1: the one after it).
    // alsoInjected: further faults, whole ("link:error=EPERM"), for the faulty run alone.
    Run runWithFault(const QString &directory, const QStringList &helperArgs, const QString &syscall, Target target,
                     const QString &injection, int offset = 0, const QString &alsoInjected = QString());
    Run runHelper(const QStringList &program, const QString &directory);

    QString m_strace;
};

void TestSaveFaults::initTestCase()
{
    // A package builder may build without the test tools, or in a container that forbids ptrace:
    // the faults cannot be injected there, which says nothing of the save.
    m_strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (m_strace.isEmpty())
        QSKIP("strace is needed to inject the faults (tools/packages/fault-tests.txt), and is not installed");
    QProcess probe;
    probe.start(m_strace, { QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true") });
    if (!probe.waitForFinished(kHelperTimeoutMs) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("strace cannot trace here (ptrace refused?): ")
                         + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed()));
}

Run TestSaveFaults::runHelper(const QStringList &program, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessEnvironment(helperEnvironment());
    process.start(program.first(), program.mid(1));
    Run run;
    if (!process.waitForFinished(kHelperTimeoutMs))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

Run TestSaveFaults::runWithFault(const QString &directory, const QStringList &helperArgs, const QString &syscall,
                                 Target target, const QString &injection, int offset, const QString &alsoInjected)
{
    const QStringList helper = QStringList { QStringLiteral(KELVANE_SAVE_TABLE) } + helperArgs
        + QStringList { QDir(directory).filePath(kResultsName) };
    const QString traced = QStringLiteral("trace=openat,close,") + syscall;

    // A first run without faults, on a copy of the same directory, tells which call to count to:
    // the helper's calls repeat exactly from one run to the next.
    QTemporaryDir rehearsal;
    const QString rehearsalDir = rehearsal.path();
    for (const QFileInfo &entry : QDir(directory).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::copy(entry.filePath(), QDir(rehearsalDir).filePath(entry.fileName()));
    const QString rehearsalLog = rehearsal.filePath(QStringLiteral("strace.log"));
    QStringList rehearsalHelper = helper;
    rehearsalHelper.last() = QDir(rehearsalDir).filePath(kResultsName);
    runHelper(QStringList { m_strace, QStringLiteral("-o"), rehearsalLog, QStringLiteral("-e"), traced }
                  + rehearsalHelper,
              rehearsalDir);
    const int number = invocationNumber(readFile(rehearsalLog), syscall, target, rehearsalDir);
    if (number == 0)
        return {};

    const QString inject = QStringLiteral("inject=%1:%2:when=%3").arg(syscall, injection).arg(number + offset);
    QStringList strace { m_strace, QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"), traced,
                         QStringLiteral("-e"), inject };
    if (!alsoInjected.isEmpty()) {
        strace.replace(4, traced + u',' + alsoInjected.section(u':', 0, 0));
        strace << QStringLiteral("-e") << QStringLiteral("inject=") + alsoInjected;
    }
    return runHelper(strace + helper, directory);
}

void TestSaveFaults::faultKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("syscall");
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("injection");
    QTest::addColumn<bool>("shortWriteFirst");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");

    const Target temporary = Target::TemporaryFile;
    QTest::newRow("temporary file cannot be made") << "openat" << temporary << "error=ENOSPC" << false << "Disk full"
                                                   << "No space left on device";
    QTest::newRow("sync fails") << "fdatasync" << temporary << "error=EIO" << false << "I/O error 31"
                                << "Input/output error";
    QTest::newRow("sync finds the disk full") << "fdatasync" << temporary << "error=ENOSPC" << false << "Disk full"
                                              << "No space left on device";
    QTest::newRow("close fails") << "close" << temporary << "error=EIO" << false << "I/O error 31"
                                 << "Input/output error";
    QTest::newRow("close finds the quota used up") << "close" << temporary << "error=EDQUOT" << false << "Disk full"
                                                   << "Disk quota exceeded";
    QTest::newRow("write fails") << "write" << temporary << "error=EIO" << false << "I/O error 31"
                                 << "Input/output error";
    QTest::newRow("I/O error after a short write") << "write" << temporary << "error=EIO" << true << "I/O error 31"
                                                   << "Input/output error";
    QTest::newRow("quota after a short write") << "write" << temporary << "error=EDQUOT" << true << "Disk full"
                                               << "Disk quota exceeded";
    QTest::newRow("rename fails") << "rename" << temporary << "error=EIO" << false << "I/O error 31"
                                  << "Input/output error";
    // The check before the save says what the system said, not "Permission denied" for everything.
    QTest::newRow("read-only file system") << "access" << Target::ResultsFile << "error=EROFS" << false
                                           << "File access denied" << "Read-only file system";
}

void TestSaveFaults::faultKeepsTheOldFile()
{
    QFETCH(QString, syscall);
    QFETCH(Target, target);
    QFETCH(QString, injection);
    QFETCH(bool, shortWriteFirst);
    QFETCH(QString, message);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);
    writeFile(path, oldBytes());
    writeFile(dir.filePath(QStringLiteral("KelvaneResults.txt.bak")), "an older backup");
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    // With a small file-size limit the first write really stops short; the fault hits the one after it.
    const QStringList args = shortWriteFirst ? QStringList { "--fsize", QString::number(kSmallFileLimit) } : QStringList();
    const Run run = runWithFault(dir.path(), args, syscall, target, injection, shortWriteFirst ? 1 : 0);

    QCOMPARE(run.output, QStringList { QStringLiteral("save|%1|%2|%3").arg(message, path, reason) });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(snapshot(dir.path()), before);
}

void TestSaveFaults::failedDirectorySyncIsOnlyReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);
    writeFile(path, oldBytes());

    const Run run = runWithFault(dir.path(), {}, QStringLiteral("fsync"), Target::Directory, QStringLiteral("error=EIO"));

    // The rename has happened by then: the new table is in place, whole, and the save has succeeded;
    // that the rename might not outlast a power cut is said on standard error, not in a box.
    QCOMPARE(run.output, QStringList { QStringLiteral("saved") });
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.contains(path) && run.errors.contains(QStringLiteral("Input/output error")),
             qPrintable(run.errors));
    QCOMPARE(snapshot(dir.path()), (QMap<QString, QByteArray> { { kResultsName, savedBytes() } }));
}

void TestSaveFaults::unreadableFileIsKeptBesideTheNewOne_data()
{
    QTest::addColumn<QString>("syscall");
    QTest::addColumn<QString>("injection");
    QTest::addColumn<QString>("alsoInjected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");

    QTest::newRow("read fails") << "read" << "error=EIO" << "" << "I/O error 31" << "Input/output error";
    QTest::newRow("open is refused") << "openat" << "error=EACCES" << "" << "File access denied" << "Permission denied";
    // vfat and some network file systems: no second name for a file, so its bytes are copied.
    QTest::newRow("no hard links (EPERM)") << "openat" << "error=EACCES" << "link:error=EPERM" << "File access denied"
                                           << "Permission denied";
    QTest::newRow("no hard links (EOPNOTSUPP)") << "openat" << "error=EACCES" << "link:error=EOPNOTSUPP"
                                                << "File access denied" << "Permission denied";
}

void TestSaveFaults::unreadableFileIsKeptBesideTheNewOne()
{
    QFETCH(QString, syscall);
    QFETCH(QString, injection);
    QFETCH(QString, alsoInjected);
    QFETCH(QString, message);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);
    writeFile(path, oldBytes());
    writeFile(path + QStringLiteral(".bak"), "an older backup");

    const Run run = runWithFault(dir.path(), { "--load" }, syscall, Target::ResultsFile, injection, 0, alsoInjected);

    // The backup already there is the first one, closest to the player's own table: it stays.
    QCOMPARE(run.output, (QStringList { QStringLiteral("load|%1|%2|%3").arg(message, path, reason), "saved" }));
    QCOMPARE(snapshot(dir.path()),
             (QMap<QString, QByteArray> { { kResultsName, savedBytes() },
                                          { "KelvaneResults.txt.bak", "an older backup" },
                                          { "KelvaneResults.txt.bak.1", oldBytes() } }));
}

void TestSaveFaults::failedLoadsInARowKeepTheFirstBackup_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("backups");

    QTest::newRow("two") << 2 << QStringList { "KelvaneResults.txt.bak", "KelvaneResults.txt.bak.1" };
    // At most four backups: the first stays, the last place takes the latest.
    QTest::newRow("six") << 6
                         << QStringList { "KelvaneResults.txt.bak", "KelvaneResults.txt.bak.1",
                                          "KelvaneResults.txt.bak.2", "KelvaneResults.txt.bak.3" };
}

void TestSaveFaults::failedLoadsInARowKeepTheFirstBackup()
{
    QFETCH(int, runs);
    QFETCH(QStringList, backups);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);
    writeFile(path, oldBytes());

    for (int run = 0; run < runs; ++run) {
        const Run result = runWithFault(dir.path(), { "--load" }, QStringLiteral("read"), Target::ResultsFile,
                                        QStringLiteral("error=EIO"));
        QCOMPARE(result.output.value(1), QStringLiteral("saved"));
    }

    // Each later run failed to read a file the run before it wrote: the defaults and its winner.
    QMap<QString, QByteArray> expected { { kResultsName, savedBytes() } };
    for (const QString &backup : backups)
        expected.insert(backup, savedBytes());
    expected.insert(backups.first(), oldBytes());
    QCOMPARE(snapshot(dir.path()), expected);
}

void TestSaveFaults::twoSavesAtTheSameInstantBothCount()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);

    // The first save is held just before its rename, its temporary file written; the second loads,
    // wins and saves meanwhile.
    QProcess first;
    first.setWorkingDirectory(dir.path());
    first.setProcessEnvironment(helperEnvironment());
    first.start(m_strace, { QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                            QStringLiteral("trace=rename"), QStringLiteral("-e"),
                            QStringLiteral("inject=rename:delay_enter=%1").arg(kRenameDelayMicroseconds),
                            QStringLiteral(KELVANE_SAVE_TABLE), QStringLiteral("--load"), QStringLiteral("--win"),
                            QStringLiteral("Ann"), path });
    QVERIFY(waitForTemporaryFile(dir.path()));
    const Run second = runHelper({ QStringLiteral(KELVANE_SAVE_TABLE), QStringLiteral("--load"), QStringLiteral("--win"),
                                   QStringLiteral("Bea"), path },
                                 dir.path());
    QVERIFY(first.waitForFinished(kHelperTimeoutMs));

    QCOMPARE(QString::fromLocal8Bit(first.readAllStandardOutput()).trimmed(), QStringLiteral("saved"));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.output, QStringList { QStringLiteral("saved") });
    QCOMPARE(second.exitCode, 0);
    // Equal scores keep the order they were saved in.
    QCOMPARE(snapshot(dir.path()),
             (QMap<QString, QByteArray> { { kResultsName, winnersBytes({ { "Ann" }, { "Bea" } }) } }));
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
