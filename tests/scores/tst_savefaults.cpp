#include "FileBytes.h"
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

#include <cstring>
#include <functional>
#include <memory>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Faults injected with strace into the system calls of a real save (tests/scores/SaveTable.cpp):
// each must come back as the error the system gave, and leave the old file as it was.
namespace {

constexpr char kResultsName[] = "KelvaneResults.txt";
constexpr int kSmallFileLimit = 4096; // about half a table: the first write stops short
constexpr int kHelperTimeoutMs = 30000;
constexpr int kPollMs = 5;
constexpr char kLockSuffix[] = ".lock";
constexpr char kShortPatienceMs[] = "200"; // a held lock is given up on quickly in these tests

// The table the helper saves, and an older one to be kept.
QByteArray savedBytes()
{
    return ResultsBytes::file({ { "Fault", "7", "Master", "123" } });
}

QByteArray oldBytes()
{
    return ResultsBytes::file({ { "Old", "5", "Expert", "999" }, { "Older", "6", "Expert", "998" } });
}

QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only regular files are read: opening a FIFO would wait for a writer.
        const QFileInfo info(path);
        entries.insert(it.fileName(), info.isSymLink() ? "link to " + QFile::encodeName(info.symLinkTarget())
                           : info.isFile()             ? readFile(path)
                           : info.isDir()              ? QByteArray("folder")
                                                       : QByteArray("special file"));
    }
    return entries;
}

// Which call of a system call to tamper with.
enum class Target {
    TemporaryFile, // the call on the temporary file (its descriptor, or its name)
    Directory,     // the call on the directory's descriptor
    ResultsFile,   // the call on the results file's descriptor, or its name
    LockFile,      // the call on the lock file's descriptor, or its name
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
                || (target == Target::ResultsFile && aimedAt == results)
                || (target == Target::LockFile && aimedAt == results + QLatin1String(kLockSuffix));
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

// The call just before call number of syscall, as (its name, its invocation number):
// a signal injected on a call is delivered as it returns, so stopping there stops before syscall.
QPair<QString, int> precedingCall(const QByteArray &log, const QString &syscall, int number)
{
    const QRegularExpression line(QStringLiteral("^(\\w+)\\("));
    QMap<QString, int> counts;
    QString previous;
    for (const QByteArray &raw : log.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(raw));
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1);
        if (name == syscall && ++counts[name] == number)
            return { previous, counts.value(previous) };
        if (name != syscall)
            ++counts[name];
        previous = name;
    }
    return {};
}

struct Run
{
    QStringList output;
    QString errors; // standard error
    int exitCode = -1;
};

// LeakSanitizer cannot work under ptrace and would end a sanitizer build's helper with its own error.
QProcessEnvironment helperEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asanOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asanOptions + (asanOptions.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    return environment;
}

// The lock as a copy of the game holds it while it saves, and lets it go as one does.
class HeldLock
{
public:
    explicit HeldLock(const QString &lock)
        : m_name(QFile::encodeName(lock))
        , m_fd(::open(m_name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    void release()
    {
        if (m_fd < 0)
            return;
        ::unlink(m_name.constData());
        ::close(m_fd);
        m_fd = -1;
    }

    bool held = false;

private:
    QByteArray m_name;
    int m_fd;
};

// Waits, counting polls rather than reading a clock, until file holds text.
bool waitForText(const QString &file, const QByteArray &text)
{
    for (int polls = 0; polls < kHelperTimeoutMs / kPollMs; ++polls) {
        if (readFile(file).contains(text))
            return true;
        QThread::msleep(kPollMs);
    }
    return false;
}

// The program strace runs: its only child.
pid_t tracedChild(qint64 stracePid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(stracePid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<pid_t>(children.readAll().trimmed().toInt());
}

Run finishedRun(QProcess &process)
{
    Run run;
    if (!process.waitForFinished(kHelperTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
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
    void lockIsOpenedForWritingAndNeverWaitsAtTheOpen();
    void lockFallsBack_data();
    void lockFallsBack();
    void lockProblemsNameTheLock_data();
    void lockProblemsNameTheLock();
    void heldLockIsGivenUpNamingAnotherCopy();
    void lockLetGoMeanwhileIsLockedAgain();
    void fileSwappedBeforeTheOpenIsNotRead_data();
    void fileSwappedBeforeTheOpenIsNotRead();

private:
    // Runs the helper under strace, the syscall's call on target failing as injection says;
    // offset picks a later call (1: the one after it).
    // alsoInjected: further faults, whole ("link:error=EPERM"), for the faulty run alone.
    Run runWithFault(const QString &directory, const QStringList &helperArgs, const QString &syscall, Target target,
                     const QString &injection, int offset = 0, const QString &alsoInjected = QString(),
                     bool everyLaterCall = false);
    Run runHelper(const QStringList &program, const QString &directory);
    // The number of syscall's first call on target in a rehearsal run, and that run's strace log.
    int rehearse(const QString &directory, const QStringList &helper, const QString &syscall, Target target,
                 QByteArray *log = nullptr, const QString &traced = QString());
    // Runs the helper, stopped by SIGSTOP as it enters that call; whileStopped runs then, and the
    // helper goes on once it returns.
    Run runStoppedAt(const QString &directory, const QStringList &helperArgs, const QString &syscall, Target target,
                     const std::function<void()> &whileStopped);
    QStringList helperCommand(const QStringList &helperArgs, const QString &directory) const;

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

QStringList TestSaveFaults::helperCommand(const QStringList &helperArgs, const QString &directory) const
{
    return QStringList { QStringLiteral(KELVANE_SAVE_TABLE) } + helperArgs
        + QStringList { QDir(directory).filePath(kResultsName) };
}

int TestSaveFaults::rehearse(const QString &directory, const QStringList &helperArgs, const QString &syscall,
                             Target target, QByteArray *log, const QString &traced)
{
    // A first run without faults, on a copy of the same directory, tells which call to count to:
    // the helper's calls repeat exactly from one run to the next.
    QTemporaryDir rehearsal;
    const QString rehearsalDir = rehearsal.path();
    for (const QFileInfo &entry : QDir(directory).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString copy = QDir(rehearsalDir).filePath(entry.fileName());
        if (entry.isSymLink())
            QFile::link(entry.symLinkTarget(), copy);
        else if (entry.isDir())
            QDir().mkdir(copy);
        else if (entry.isFile())
            QFile::copy(entry.filePath(), copy);
        else
            ::mkfifo(QFile::encodeName(copy).constData(), 0644); // the only special file planted here
    }
    const QString rehearsalLog = rehearsal.filePath(QStringLiteral("strace.log"));
    runHelper(QStringList { m_strace, QStringLiteral("-o"), rehearsalLog, QStringLiteral("-e"),
                            traced.isEmpty() ? QStringLiteral("trace=openat,close,") + syscall : traced }
                  + helperCommand(helperArgs, rehearsalDir),
              rehearsalDir);
    const QByteArray trace = readFile(rehearsalLog);
    if (log)
        *log = trace;
    return invocationNumber(trace, syscall, target, rehearsalDir);
}

Run TestSaveFaults::runWithFault(const QString &directory, const QStringList &helperArgs, const QString &syscall,
                                 Target target, const QString &injection, int offset, const QString &alsoInjected,
                                 bool everyLaterCall)
{
    const QString traced = QStringLiteral("trace=openat,close,") + syscall;
    const int number = rehearse(directory, helperArgs, syscall, target);
    if (number == 0)
        return {};

    const QString inject = QStringLiteral("inject=%1:%2:when=%3%4")
                               .arg(syscall, injection)
                               .arg(number + offset)
                               .arg(everyLaterCall ? QStringLiteral("+") : QString());
    QStringList strace { m_strace, QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"), traced,
                         QStringLiteral("-e"), inject };
    if (!alsoInjected.isEmpty()) {
        strace.replace(4, traced + u',' + alsoInjected.section(u':', 0, 0));
        strace << QStringLiteral("-e") << QStringLiteral("inject=") + alsoInjected;
    }
    return runHelper(strace + helperCommand(helperArgs, directory), directory);
}

Run TestSaveFaults::runStoppedAt(const QString &directory, const QStringList &helperArgs, const QString &syscall,
                                 Target target, const std::function<void()> &whileStopped)
{
    QByteArray trace;
    const int number = rehearse(directory, helperArgs, syscall, target, &trace, QStringLiteral("trace=all"));
    const QPair<QString, int> before = precedingCall(trace, syscall, number);
    if (before.second == 0)
        return {};
    QTemporaryDir logDir;
    const QString log = logDir.filePath(QStringLiteral("strace.log"));
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessEnvironment(helperEnvironment());
    process.start(m_strace, QStringList { QStringLiteral("-o"), log, QStringLiteral("-e"),
                                          QStringLiteral("trace=") + before.first, QStringLiteral("-e"),
                                          QStringLiteral("inject=%1:signal=SIGSTOP:when=%2").arg(before.first).arg(before.second) }
                                + helperCommand(helperArgs, directory));
    if (!process.waitForStarted() || !waitForText(log, "stopped by SIGSTOP")) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    whileStopped();
    ::kill(tracedChild(process.processId()), SIGCONT);
    return finishedRun(process);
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
    writeFile(path, oldBytes());

    // Both copies have loaded the same file and wait for the lock, held here as a third copy would;
    // whichever saves second must see the first one's win. Nothing here waits on the clock, only on
    // what each copy has done.
    HeldLock third(path + QLatin1String(kLockSuffix));
    QVERIFY(third.held);
    QTemporaryDir logs;
    QMap<QString, QProcess *> copies;
    for (const QString &name : { QStringLiteral("Ann"), QStringLiteral("Bea") }) {
        auto *copy = new QProcess(this);
        copy->setWorkingDirectory(dir.path());
        copy->setProcessEnvironment(helperEnvironment());
        copy->start(m_strace, QStringList { QStringLiteral("-o"), logs.filePath(name), QStringLiteral("-e"),
                                            QStringLiteral("trace=flock") }
                                  + helperCommand({ "--load", "--win", name }, dir.path()));
        copies.insert(name, copy);
    }
    for (const QString &name : copies.keys())
        QVERIFY2(waitForText(logs.filePath(name), "EAGAIN"), qPrintable(name));
    third.release();

    for (const QString &name : copies.keys()) {
        const Run run = finishedRun(*copies.value(name));
        QCOMPARE(run.output, QStringList { QStringLiteral("saved") });
        QCOMPARE(run.exitCode, 0);
    }
    qDeleteAll(copies);
    const QByteArray saved = readFile(path);
    QVERIFY2(saved == ResultsBytes::file({ { "Ann", "4", "Beginner", "1736" }, { "Bea", "4", "Beginner", "1736" },
                                          { "Old", "5", "Expert", "999" }, { "Older", "6", "Expert", "998" } })
                 || saved == ResultsBytes::file({ { "Bea", "4", "Beginner", "1736" }, { "Ann", "4", "Beginner", "1736" },
                                                { "Old", "5", "Expert", "999" }, { "Older", "6", "Expert", "998" } }),
             "both wins, in the order they were saved, above the old table");
    QCOMPARE(snapshot(dir.path()).keys(), QStringList { kResultsName });
}

void TestSaveFaults::lockIsOpenedForWritingAndNeverWaitsAtTheOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray log;
    QVERIFY(rehearse(dir.path(), {}, QStringLiteral("flock"), Target::LockFile, &log) > 0);

    // On NFS an exclusive flock needs a descriptor open for writing; the first try is for writing.
    const QRegularExpression lockOpen(QStringLiteral("^openat\\(.*%1\\.lock\", ([A-Z_|]+)").arg(
                                          QRegularExpression::escape(QLatin1String(kResultsName))),
                                      QRegularExpression::MultilineOption);
    const QRegularExpressionMatch first = lockOpen.match(QString::fromLocal8Bit(log));
    QVERIFY2(first.hasMatch(), log.constData());
    const QStringList flags = first.captured(1).split(u'|');
    for (const char *flag : { "O_RDWR", "O_NONBLOCK", "O_NOFOLLOW", "O_CREAT" })
        QVERIFY2(flags.contains(QLatin1String(flag)), qPrintable(first.captured(0)));
}

void TestSaveFaults::lockFallsBack_data()
{
    QTest::addColumn<QString>("syscall");
    QTest::addColumn<QString>("injection");

    // Another player's lock file, readable only: locked through a read-only descriptor.
    QTest::newRow("not writable") << "openat" << "error=EACCES";
    QTest::newRow("read-only file system") << "openat" << "error=EROFS";
    // A file system without locks: saved unlocked, as before there were locks.
    QTest::newRow("no locks (ENOLCK)") << "flock" << "error=ENOLCK";
    QTest::newRow("no locks (EOPNOTSUPP)") << "flock" << "error=EOPNOTSUPP";
}

void TestSaveFaults::lockFallsBack()
{
    QFETCH(QString, syscall);
    QFETCH(QString, injection);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(kResultsName), oldBytes());
    const Run run = runWithFault(dir.path(), {}, syscall, Target::LockFile, injection);
    QCOMPARE(run.output, QStringList { QStringLiteral("saved") });
    QCOMPARE(snapshot(dir.path()), (QMap<QString, QByteArray> { { kResultsName, savedBytes() } }));
}

void TestSaveFaults::lockProblemsNameTheLock_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("writeRefused"); // the open for writing fails, so the read-only one is tried
    QTest::addColumn<QString>("reason");

    // Opened for writing a FIFO never waits; read-only, it would wait for a writer for good.
    QTest::newRow("FIFO") << "fifo" << false << "Permission denied";
    QTest::newRow("another's FIFO") << "fifo" << true << "Permission denied";
    QTest::newRow("folder") << "folder" << false << "Is a directory";
    QTest::newRow("link") << "link" << false << "Permission denied";
    QTest::newRow("unopenable file") << "file" << true << "Permission denied";
}

void TestSaveFaults::lockProblemsNameTheLock()
{
    QFETCH(QString, planted);
    QFETCH(bool, writeRefused);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);
    writeFile(path, oldBytes());
    const QString lock = path + QLatin1String(kLockSuffix);
    const QByteArray lockName = QFile::encodeName(lock);
    if (planted == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(lockName.constData(), 0644), 0);
    else if (planted == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(lock));
    else if (planted == QLatin1String("link"))
        QVERIFY(QFile::link(path, lock));
    else
        writeFile(lock, QByteArray());
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    // Refused: the write open, and for a plain file the read-only one after it too.
    const Run run = writeRefused ? runWithFault(dir.path(), {}, QStringLiteral("openat"), Target::LockFile,
                                                QStringLiteral("error=EACCES"), 0, QString(), planted == "file")
                                 : runHelper(helperCommand({}, dir.path()), dir.path());
    QCOMPARE(run.output, QStringList { QStringLiteral("save|File access denied|%1|%2").arg(lock, reason) });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(snapshot(dir.path()), before);
}

void TestSaveFaults::heldLockIsGivenUpNamingAnotherCopy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);
    writeFile(path, oldBytes());
    const QString lock = path + QLatin1String(kLockSuffix);
    const QStringList helper = helperCommand({ "--patience", kShortPatienceMs }, dir.path());

    {
        HeldLock other(lock);
        QVERIFY(other.held);
        const Run run = runHelper(helper, dir.path());
        QCOMPARE(run.output, QStringList { QStringLiteral("save|Another copy of the game holds the high scores|%1|%2")
                                               .arg(lock, QString::fromLocal8Bit(std::strerror(EWOULDBLOCK))) });
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readFile(path), oldBytes());
    }
    QCOMPARE(runHelper(helper, dir.path()).output, QStringList { QStringLiteral("saved") });
    QCOMPARE(snapshot(dir.path()), (QMap<QString, QByteArray> { { kResultsName, savedBytes() } }));
}

void TestSaveFaults::lockLetGoMeanwhileIsLockedAgain()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);
    writeFile(path, oldBytes());
    const QString lock = path + QLatin1String(kLockSuffix);

    // The helper has its lock file open and is about to lock it. Meanwhile the copy that held it
    // lets go (removing the file), and another copy makes a new one and locks that: the helper's
    // lock would then hold a file nobody else sees, and two copies would save at once.
    std::unique_ptr<HeldLock> another;
    const Run run = runStoppedAt(dir.path(), { "--patience", kShortPatienceMs }, QStringLiteral("flock"),
                                 Target::LockFile, [&] {
                                     QCOMPARE(::unlink(QFile::encodeName(lock).constData()), 0);
                                     another = std::make_unique<HeldLock>(lock);
                                 });
    QVERIFY(another && another->held);
    QCOMPARE(run.output, QStringList { QStringLiteral("save|Another copy of the game holds the high scores|%1|%2")
                                           .arg(lock, QString::fromLocal8Bit(std::strerror(EWOULDBLOCK))) });
    QCOMPARE(readFile(path), oldBytes());
}

void TestSaveFaults::fileSwappedBeforeTheOpenIsNotRead_data()
{
    QTest::addColumn<QString>("swappedFor");
    QTest::newRow("link") << "link";
    QTest::newRow("FIFO") << "fifo";
}

void TestSaveFaults::fileSwappedBeforeTheOpenIsNotRead()
{
    QFETCH(QString, swappedFor);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsName);
    writeFile(path, oldBytes());
    // Another user's table, not to be read: a link to it is put in place after the load's checks.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    writeFile(elsewhere, ResultsBytes::file({ { "Secret", "1", "Master", "99999" } }));
    const passwd *nobody = ::getpwnam("nobody");
    if (swappedFor == QLatin1String("link")
        && (!nobody || ::chown(QFile::encodeName(elsewhere).constData(), nobody->pw_uid, static_cast<gid_t>(-1)) != 0))
        QSKIP("handing a file to another user needs root, a user 'nobody', and a user namespace and a file "
              "system that allow it");

    const Run run = runStoppedAt(dir.path(), { "--load", "--win", "Ann" }, QStringLiteral("openat"),
                                 Target::ResultsFile, [&] {
                                     QVERIFY(QFile::remove(path));
                                     if (swappedFor == QLatin1String("link"))
                                         QVERIFY(QFile::link(elsewhere, path));
                                     else
                                         QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
                                 });
    QCOMPARE(run.output, (QStringList { QStringLiteral("load|File access denied|%1|Permission denied").arg(path),
                                        QStringLiteral("saved") }));
    // Written at the name itself; the other file untouched, and nothing kept of what was no table.
    QCOMPARE(snapshot(dir.path()),
             (QMap<QString, QByteArray> { { kResultsName, ResultsBytes::file({ { "Ann", "4", "Beginner", "1736" } }) },
                                          { "elsewhere.txt", ResultsBytes::file({ { "Secret", "1", "Master", "99999" } }) } }));
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
