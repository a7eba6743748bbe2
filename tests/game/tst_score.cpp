/*
 * Checks score() against worked results and the level table against the board sizes. The score
 * falls as clicks rise and is rounded to a whole number. The two tests expect different spellings
 * for size 7: "Grandmaster" from score() and "Grand Master" as the menu caption.
 */
#include "Levels.h"
#include "Score.h"

#include <QtTest>

class TestScore : public QObject
{
    Q_OBJECT

private slots:
    void workedValues_data();
    void workedValues();
    void levelsMatchBoardSizes_data();
    void levelsMatchBoardSizes();
};

void TestScore::workedValues_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("levelName");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("3/8 rounds 868.05 down") << 3 << 8 << "Beginner" << qint64(868);
    QTest::newRow("3/10") << 3 << 10 << "Beginner" << qint64(694);
    QTest::newRow("3/999 rounds 6.95 up") << 3 << 999 << "Beginner" << qint64(7);
    QTest::newRow("4/15") << 4 << 15 << "Advanced" << qint64(952);
    QTest::newRow("5/40") << 5 << 40 << "Professional" << qint64(833);
    QTest::newRow("6/125 exact") << 6 << 125 << "Master" << qint64(800);
    // 100000 / 320 is 312.5, halfway between two whole numbers, and goes to the even 312. Rounding
    // halves up would give 313. The 7/640 row is the same tie, from 200000 / 640.
    QTest::newRow("6/320 tie to even") << 6 << 320 << "Master" << qint64(312);
    QTest::newRow("7/250 exact") << 7 << 250 << "Grandmaster" << qint64(800);
    QTest::newRow("7/640 tie to even") << 7 << 640 << "Grandmaster" << qint64(312);
    QTest::newRow("one click on Grand Master") << 7 << 1 << "Grandmaster" << qint64(200000);
    QTest::newRow("long game scores 0") << 3 << 20000 << "Beginner" << qint64(0);
    // About 6944.4 / 13888 is slightly more than 0.5, so it still rounds up to 1, while 20000
    // clicks give about 0.35 and thus 0.
    QTest::newRow("just above one half") << 3 << 13888 << "Beginner" << qint64(1);
    QTest::newRow("largest count") << 7 << 2147483647 << "Grandmaster" << qint64(0);
    // Zero clicks must give 0 and not a division by zero.
    QTest::newRow("no clicks on Beginner") << 3 << 0 << "Beginner" << qint64(0);
    QTest::newRow("no clicks on Grand Master") << 7 << 0 << "Grandmaster" << qint64(0);
}

void TestScore::workedValues()
{
    QFETCH(int, n);
    QFETCH(int, clicks);
    QFETCH(QString, levelName);
    QFETCH(qint64, expected);
    const Score result = score(n, clicks);
    QCOMPARE(QString::fromStdString(result.levelName), levelName);
    QCOMPARE(qint64(result.value), expected);
}

void TestScore::levelsMatchBoardSizes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<int>("boardSize");
    QTest::newRow("Beginner") << 0 << "Beginner" << 3;
    QTest::newRow("Advanced") << 1 << "Advanced" << 4;
    QTest::newRow("Professional") << 2 << "Professional" << 5;
    QTest::newRow("Master") << 3 << "Master" << 6;
    QTest::newRow("Grand Master") << 4 << "Grand Master" << 7;
}

void TestScore::levelsMatchBoardSizes()
{
    QFETCH(int, index);
    QFETCH(QString, menuCaption);
    QFETCH(int, boardSize);
    const Level &level = levels()[index];
    QCOMPARE(QString::fromLatin1(level.menuCaption), menuCaption);
    QCOMPARE(level.boardSize, boardSize);
    // This compares addresses, so levelForBoardSize() has to return the entry in the table itself,
    // not an equal copy.
    QCOMPARE(levelForBoardSize(boardSize), &level);
}

QTEST_APPLESS_MAIN(TestScore)
#include "tst_score.moc"
