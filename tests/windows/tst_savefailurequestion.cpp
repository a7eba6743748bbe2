/*
 * Checks what happens when saving the high scores fails: which question the player gets, how the
 * answer comes back and what is written when nobody can be asked. askAfterFailedSave is tested
 * along two paths, through a real box that answerNextBox has been set to answer, and through a
 * platform observer that supplies the choice itself. reportFailedSave is tested by pointing
 * standard error at a temporary file.
 */
#include "InOutError.h"
#include "ModalBoxAnswer.h"
#include "PlatformRecorder.h"
#include "SaveFailureQuestion.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <stdexcept>

class TestSaveFailureQuestion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failedSaveBoxOffersThreeWays_data();
    void failedSaveBoxOffersThreeWays();
    void failedSaveBoxNamesTheFileAndTheReason();
    void observerSeesTheDetail();
    void withNobodyToAskTheReasonGoesToStandardError();
};

void TestSaveFailureQuestion::init()
{
    // No main window or FormsFixture is built here, so the application name that the expected
    // texts rely on is set by hand.
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
}

void TestSaveFailureQuestion::cleanup()
{
    // The recorders are local to their tests. Cleanup runs even after a failed check has left a
    // test early, so the next one does not start with a pointer to a destroyed recorder.
    setPlatformObserver(nullptr);
}

void TestSaveFailureQuestion::failedSaveBoxOffersThreeWays_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<SaveFailureChoice>("choice");
    QTest::newRow("retry") << "Retry" << SaveFailureChoice::Retry;
    QTest::newRow("quit") << "Quit without saving" << SaveFailureChoice::QuitWithoutSaving;
    QTest::newRow("stay") << "Keep playing" << SaveFailureChoice::StayOpen;
}

void TestSaveFailureQuestion::failedSaveBoxOffersThreeWays()
{
    QFETCH(QString, button);
    QFETCH(SaveFailureChoice, choice);
    ModalBoxAnswer seen;
    // Has to come before the question, which does not return until its box is answered.
    answerNextBox(&seen, button);
    // A plain exception carries a message and nothing more, so the informative text stays one
    // line, without a file or a reason.
    QCOMPARE(askAfterFailedSave(std::runtime_error("File access denied")), choice);
    QCOMPARE(seen.text, QStringLiteral("File access denied"));
    QCOMPARE(seen.informativeText, QStringLiteral("The high scores could not be saved."));
    QCOMPARE(seen.buttons.size(), 3);
    QVERIFY(seen.buttons.contains(button));
}

void TestSaveFailureQuestion::failedSaveBoxNamesTheFileAndTheReason()
{
    ModalBoxAnswer seen;
    answerNextBox(&seen, QStringLiteral("Keep playing"));
    // The code decides the main text, "I/O error 31", while the path and the errno value make up
    // the second line of the informative text.
    const InOutError error(InOutCode::kGeneralFailure, QStringLiteral("/home/ann/KelvaneResults.txt"), EIO);
    QCOMPARE(askAfterFailedSave(error), SaveFailureChoice::StayOpen);
    QCOMPARE(seen.title, QStringLiteral("Kelvane"));
    QCOMPARE(seen.text, QStringLiteral("I/O error 31"));
    QCOMPARE(seen.informativeText,
             QStringLiteral("The high scores could not be saved.\n/home/ann/KelvaneResults.txt: Input/output error"));
}

void TestSaveFailureQuestion::observerSeesTheDetail()
{
    PlatformRecorder recorder;
    // Filled in before the call, as the choice is taken from here and no box is answered in this
    // test.
    recorder.saveFailureChoices = { SaveFailureChoice::Retry };
    setPlatformObserver(&recorder);
    const InOutError error(InOutCode::kDiskFull, QStringLiteral("/mnt/stick/KelvaneResults.txt"), EDQUOT);
    QCOMPARE(askAfterFailedSave(error), SaveFailureChoice::Retry);
    QCOMPARE(recorder.saveFailures, QStringList { "Disk full" });
    QCOMPARE(recorder.saveFailureDetails, QStringList { "/mnt/stick/KelvaneResults.txt: Disk quota exceeded" });
}

void TestSaveFailureQuestion::withNobodyToAskTheReasonGoesToStandardError()
{
    QTemporaryFile capture;
    QVERIFY(capture.open());
    PlatformRecorder recorder;
    setPlatformObserver(&recorder);

    // Empties the buffer first, so that earlier output does not end up in the captured text.
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    QVERIFY(::dup2(capture.handle(), STDERR_FILENO) >= 0);
    // No check stands between redirecting and restoring, since a failed one would return with
    // standard error still pointing at the file.
    reportFailedSave(InOutError(InOutCode::kDiskFull, QStringLiteral("/scores/KelvaneResults.txt"), EFBIG));
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);

    // The duplicated descriptor shares its file position with the temporary file, so after the
    // write it stands at the end and must go back to the start.
    capture.seek(0);
    QCOMPARE(QString::fromLocal8Bit(capture.readAll()),
             QStringLiteral("Kelvane: The high scores could not be saved. Disk full "
                            "(/scores/KelvaneResults.txt: File too large)\n"));
    // No box, and nothing asked of anyone.
    QVERIFY(recorder.errors.isEmpty());
    QVERIFY(recorder.saveFailures.isEmpty());
}

QTEST_MAIN(TestSaveFailureQuestion)
#include "tst_savefailurequestion.moc"
