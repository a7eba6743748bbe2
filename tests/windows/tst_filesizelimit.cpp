#include "Application.h"
#include "FormsFixture.h"
#include "Forms.h"
#include "ResultsBytes.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QtTest>

#include <sys/resource.h>

// The game started under "ulimit -f" with a limit below a table's size: EXIT must come back with
// "Disk full" in the save-failure box, not end the program by SIGXFSZ with the table lost.
class TestFileSizeLimit : public QObject
{
    Q_OBJECT

private slots:
    void saveAtTheLimitAsksThePlayer();
};

void TestFileSizeLimit::saveAtTheLimitAsksThePlayer()
{
    constexpr rlim_t kLimit = 4096; // "ulimit -f 4"
    FormsFixture fixture;
    const QByteArray old = ResultsBytes::file({ { "Kept", "7", "Master", "123" } });
    {
        QFile file(fixture.resultsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    fixture.startGame();
    Form1->ClearResults1->trigger();
    fixture.recorder.saveFailureChoices = { SaveFailureChoice::StayOpen };

    rlimit original {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    small.rlim_cur = kLimit;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool closed = Form1->close();
    setrlimit(RLIMIT_FSIZE, &original);

    QVERIFY(!closed);
    QCOMPARE(fixture.recorder.saveFailures, QStringList { "Disk full" });
    QCOMPARE(fixture.recorder.saveFailureDetails, QStringList { fixture.resultsPath() + ": File too large" });
    QFile file(fixture.resultsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
}

int main(int argc, char **argv)
{
    // The program's own application object, which is what keeps the signal from ending it.
    Application application(argc, argv);
    TestFileSizeLimit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filesizelimit.moc"
