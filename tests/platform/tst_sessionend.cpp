#include "CloseRequests.h"
#include "DisplayLoss.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

// The pieces the game uses when the session ends under it: signals that ask it to close, and the
// display going away.
class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void signalsBecomeCloseRequests_data();
    void signalsBecomeCloseRequests();
    void displayGoneWarningsSaySoOnce_data();
    void displayGoneWarningsSaySoOnce();
    void nothingIsSaidOnceItNoLongerMatters();
    void lastWordsComeOnTheWindowsThread_data();
    void lastWordsComeOnTheWindowsThread();
};

void TestSessionEnd::cleanup()
{
    // An exit handler stays installed for the whole test program: nothing may be armed at its end.
    displayLossNoLongerMatters();
}

void TestSessionEnd::signalsBecomeCloseRequests_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestSessionEnd::signalsBecomeCloseRequests()
{
    QFETCH(int, signalNumber);
    {
        CloseRequests requests;
        QSignalSpy spy(&requests, &CloseRequests::closeRequested);
        QVERIFY(!requests.received());
        // Delivered to this very thread, in the middle of whatever it does; the loop hears of it later.
        QCOMPARE(std::raise(signalNumber), 0);
        QVERIFY(spy.isEmpty());
        QVERIFY(spy.wait());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), signalNumber);
        QVERIFY(requests.received());
    }
    struct sigaction now {};
    QCOMPARE(::sigaction(signalNumber, nullptr, &now), 0);
    QVERIFY(now.sa_handler == SIG_DFL);
}

void TestSessionEnd::displayGoneWarningsSaySoOnce_data()
{
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("calls");

    QTest::newRow("compositor stopped") << "The Wayland connection broke. Did the Wayland compositor die?" << 1;
    QTest::newRow("Wayland protocol error") << "The Wayland connection experienced a fatal error: Protocol error" << 1;
    QTest::newRow("X server gone") << "The X11 connection broke (error 1). Did the X11 server die?" << 1;
    QTest::newRow("any other warning") << "QWidget::repaint: Recursive repaint detected" << 0;
}

void TestSessionEnd::displayGoneWarningsSaySoOnce()
{
    QFETCH(QString, warning);
    QFETCH(int, calls);

    int called = 0;
    beforeTheDisplayGoes([&called] { ++called; });
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    qWarning("%s", qPrintable(warning));
    qWarning("%s", qPrintable(warning));
    QCOMPARE(called, calls);
}

void TestSessionEnd::nothingIsSaidOnceItNoLongerMatters()
{
    int called = 0;
    beforeTheDisplayGoes([&called] { ++called; });
    displayLossNoLongerMatters();
    const char warning[] = "The X11 connection broke (error 1). Did the X11 server die?";
    QTest::ignoreMessage(QtWarningMsg, warning);
    qWarning("%s", warning);
    QCOMPARE(called, 0);
}

void TestSessionEnd::lastWordsComeOnTheWindowsThread_data()
{
    QTest::addColumn<QString>("how");
    // Each way alone: one of them missing is not hidden by the other.
    QTest::newRow("exit without a warning") << "exit";
    QTest::newRow("X11 warning, then exit") << "x11";
    QTest::newRow("Wayland warning on its thread, then _exit") << "wayland";
}

void TestSessionEnd::lastWordsComeOnTheWindowsThread()
{
    QFETCH(QString, how);
    QProcess process;
    process.start(QStringLiteral(KELVANE_DISPLAY_GOES), { how });
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()), QStringLiteral("saved on the windows' thread\n"));
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
