#include "IdleSteps.h"

#include <QtTest>

#include <vector>

// The steps run one per turn of the loop: whatever arrives meanwhile is handled before the next.
class TestIdleSteps : public QObject
{
    Q_OBJECT

private slots:
    void stepsRunInOrderAfterStart();
    void anEventArrivingMeanwhileWaitsForOneStepOnly();
    void startingTwiceRunsEachStepOnce();
};

void TestIdleSteps::stepsRunInOrderAfterStart()
{
    IdleSteps steps;
    std::vector<int> ran;
    for (int step = 1; step <= 3; ++step)
        steps.add([&ran, step] { ran.push_back(step); });
    QCoreApplication::processEvents();
    QVERIFY(ran.empty());
    QVERIFY(!steps.isDone());

    steps.start();
    // Nothing runs inside start(): the caller's own turn of the loop finishes first.
    QVERIFY(ran.empty());
    QTRY_VERIFY(steps.isDone());
    QCOMPARE(ran, (std::vector<int> { 1, 2, 3 }));
}

void TestIdleSteps::anEventArrivingMeanwhileWaitsForOneStepOnly()
{
    IdleSteps steps;
    std::vector<QString> ran;
    steps.add([&ran, &steps] {
        ran.push_back(QStringLiteral("step 1"));
        // As a click arriving while the first step runs.
        QMetaObject::invokeMethod(&steps, [&ran] { ran.push_back(QStringLiteral("input")); }, Qt::QueuedConnection);
    });
    steps.add([&ran] { ran.push_back(QStringLiteral("step 2")); });
    steps.add([&ran] { ran.push_back(QStringLiteral("step 3")); });
    steps.start();
    QTRY_VERIFY(steps.isDone());
    QCOMPARE(ran, (std::vector<QString> { QStringLiteral("step 1"), QStringLiteral("input"), QStringLiteral("step 2"),
                                          QStringLiteral("step 3") }));
}

void TestIdleSteps::startingTwiceRunsEachStepOnce()
{
    IdleSteps steps;
    int runs = 0;
    steps.add([&runs] { ++runs; });
    steps.add([&runs] { ++runs; });
    steps.start();
    steps.start();
    QTRY_VERIFY(steps.isDone());
    QTest::qWait(20);
    QCOMPARE(runs, 2);
}

QTEST_GUILESS_MAIN(TestIdleSteps)
#include "tst_idlesteps.moc"
