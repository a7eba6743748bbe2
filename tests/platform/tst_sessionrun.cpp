#include "ResultsStore.h"
#include "SaveWait.h"
#include "SessionEnd.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// A run ended by a signal: the save comes first and its outcome is the run's status, and a save
// that is waiting for another copy of the game hears the signal and ends the run in time.
namespace {

constexpr int kSessionGraceMs = 5000; // what a session waits for before it kills
constexpr int kSignalAfterMs = 100;   // well into the wait

} // namespace

class TestSessionRun : public QObject
{
    Q_OBJECT

private slots:
    // First: once a run has been asked to end, every later wait of the process is short too.
    void signalDuringAWaitEndsTheRunInTime();
    void signalSavesThenEnds_data();
    void signalSavesThenEnds();
};

void TestSessionRun::signalDuringAWaitEndsTheRunInTime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("KelvaneResults.txt"));
    // Another copy holds the lock and never lets go.
    const QByteArray lock = QFile::encodeName(path + QStringLiteral(".lock"));
    const int held = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

    ResultsStore store(path);
    const auto save = [&store] {
        try {
            store.save(defaultTable());
            return true;
        } catch (const std::exception &) {
            return false;
        }
    };
    SessionEnd end(save);
    QVERIFY(end.windowsCreated());
    bool paintedMeanwhile = false;
    // The player leaves; the save waits for the other copy, and the session ends in the middle.
    QTimer::singleShot(0, [&] { save(); });
    QTimer::singleShot(kSignalAfterMs, [&] {
        paintedMeanwhile = SaveWait::waiting();
        std::raise(SIGTERM);
    });
    QElapsedTimer elapsed;
    elapsed.start();
    const int status = end.finished(QCoreApplication::exec());

    QVERIFY2(paintedMeanwhile, "the loop ran while the save waited");
    QVERIFY2(elapsed.elapsed() < kSessionGraceMs, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(status, 1);
    ::close(held);
}

void TestSessionRun::signalSavesThenEnds_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("status");
    QTest::newRow("saved") << true << 0;
    QTest::newRow("not saved") << false << 1;
}

void TestSessionRun::signalSavesThenEnds()
{
    QFETCH(bool, saved);
    QFETCH(int, status);

    int saves = 0;
    bool loopRanInTheSave = false;
    SessionEnd end([&] {
        ++saves;
        // A save that waits runs the loop: it must still run, the run's end not yet asked for.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            loopRanInTheSave = true;
            loop.quit();
        });
        loop.exec();
        return saved;
    });
    QVERIFY(end.windowsCreated());
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QCOMPARE(end.finished(QCoreApplication::exec()), status);
    QCOMPARE(saves, 1);
    QVERIFY(loopRanInTheSave);
}

QTEST_GUILESS_MAIN(TestSessionRun)
#include "tst_sessionrun.moc"
