#include "FormsFixture.h"

#include "Forms.h"
#include "HighScoreTable.h"
#include "controls/Picture.h"
#include "ResidentMemory.h"
#include "controls/StringGrid.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr int kGrandMasterSize = 7;
constexpr int kSoakClicks = 100'000;
constexpr int kWarmUpClicks = 10'000;
constexpr int kClickCheckEvery = 10'000;
// Paints are let through now and then, as the event loop would between a player's clicks.
constexpr int kClicksBetweenPaints = 100;
constexpr unsigned kClickSequenceStart = 20'240'611;

constexpr int kSoakWins = 1'000;
constexpr int kWarmUpWins = 100;
// Pairs of clicks on one cell before the winning four: each pair cancels out but counts, so the
// wins score differently and the ranking has work to do.
constexpr int kExtraPairCycle = 13;
constexpr int kExtraPairStride = 7;
constexpr int kBeginnerWinningClicks = 4;

// Memory in use may not grow by more than this between the end of the warm-up and the end of a run.
// After the warm-up every picture, string and backing store exists and is reused, so steady play
// keeps the resident size flat but for a few pages of allocator rounding (under 16 KiB measured).
// The bound still stops a leak of 3 bytes a click over the 90 000 measured clicks (one leaked cell
// picture a click would be 700 MB), or of 300 bytes a win, a table row's four texts, over the 900
// measured wins.
constexpr qint64 kAllowedGrowthBytes = 256 * 1024;

using Board = std::array<std::array<bool, kGrandMasterSize>, kGrandMasterSize>;

Board boardOnScreen(int n)
{
    Board board {};
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            board[r - 1][c - 1] = FormsFixture::showsBall(FormsFixture::cell(r, c));
    return board;
}

Board boardInGame(int n)
{
    Board board {};
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            board[r - 1][c - 1] = Form1->game().cell(r, c) == Game::Ball;
    return board;
}

// The flips of one click, kept here apart from the game to see that nothing drifts over a long run.
void flip(Board &board, int n, int r, int c)
{
    for (const auto &[dr, dc] : { std::pair { 0, 0 }, { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
        const int row = r + dr;
        const int column = c + dc;
        if (row >= 1 && row <= n && column >= 1 && column <= n)
            board[row - 1][column - 1] = !board[row - 1][column - 1];
    }
}

QString counterAfter(int clicks)
{
    return QStringLiteral("Number of clicks :%1          ").arg(clicks);
}

struct TableRow
{
    QString rank;
    QString name;
    QString clicks;
    QString level;
    QString score;
};

TableRow gridRow(int row)
{
    const StringGrid *grid = Form2->StringGrid1;
    return { grid->cell(0, row), grid->cell(1, row), grid->cell(2, row), grid->cell(3, row), grid->cell(4, row) };
}

// Ten ranked rows, numbers that read as numbers, best score first; hands out the scores row by row.
void checkTableShape(int win, QList<int> &scores)
{
    scores.clear();
    for (int row = 1; row <= kTableRows; ++row) {
        const TableRow entry = gridRow(row);
        const QByteArray where = "after win " + QByteArray::number(win) + ", row " + QByteArray::number(row);
        bool clicksRead = false;
        bool scoreRead = false;
        const int clicks = entry.clicks.toInt(&clicksRead);
        const int score = entry.score.toInt(&scoreRead);
        QVERIFY2(entry.rank == QString::number(row), where + " rank " + entry.rank.toUtf8());
        QVERIFY2(clicksRead && clicks > 0, where + " clicks " + entry.clicks.toUtf8());
        QVERIFY2(scoreRead && score >= 0, where + " score " + entry.score.toUtf8());
        QVERIFY2(entry.level == QStringLiteral("Beginner"), where + " level " + entry.level.toUtf8());
        QVERIFY2(scores.isEmpty() || score <= scores.last(), where + " scores more than the row above");
        scores << score;
    }
    // Nothing is meant to spill into the rows below the staging row.
    for (int row = kStagingRow + 1; row < TForm2::GridRows; ++row) {
        const TableRow spare = gridRow(row);
        QVERIFY2((spare.rank + spare.name + spare.clicks + spare.level + spare.score).isEmpty(),
                 "after win " + QByteArray::number(win) + ", spare row " + QByteArray::number(row) + " holds text");
    }
}

// Plays one Beginner game to its win through the cells, with extra pairs of clicks first.
void winWithExtraClicks(int extraPairs)
{
    Form1->Newgame1->trigger();
    for (int pair = 0; pair < extraPairs; ++pair) {
        FormsFixture::clickCell(2, 2);
        FormsFixture::clickCell(2, 2);
    }
    for (const auto &[r, c] : { std::pair { 1, 2 }, { 2, 1 }, { 2, 3 }, { 3, 2 } })
        FormsFixture::clickCell(r, c);
}

void checkMemorySteady(qint64 before, qint64 after, const char *what)
{
    qInfo("%s: resident %lld KiB after the warm-up, %lld KiB at the end", what, before / 1024, after / 1024);
    if (kUnderAddressSanitizer) {
        qInfo("resident size not compared: the sanitizer keeps freed memory on purpose");
        return;
    }
    QVERIFY(before > 0 && after > 0);
    QVERIFY2(after - before <= kAllowedGrowthBytes,
             qPrintable(QStringLiteral("%1: resident size grew by %2 KiB").arg(what).arg((after - before) / 1024)));
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clicksOnAGrandMasterBoardKeepItSteady();
    void winsThroughTheRankingKeepTheTableSteady();

private:
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestSoak::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    m_fixture->startGame();
}

void TestSoak::cleanup()
{
    m_fixture.reset();
}

void TestSoak::clicksOnAGrandMasterBoardKeepItSteady()
{
    Form1->GrandMaster1->trigger();
    Form1->Newgame1->trigger();
    QCOMPARE(Form1->game().rowCount(), kGrandMasterSize);
    const int n = kGrandMasterSize;
    Board expected = boardInGame(n);

    std::minstd_rand clickSequence(kClickSequenceStart);
    std::uniform_int_distribution<int> anyRowOrColumn(1, n);
    QElapsedTimer clock;
    clock.start();
    qint64 afterWarmUp = 0;
    for (int click = 1; click <= kSoakClicks; ++click) {
        const int r = anyRowOrColumn(clickSequence);
        const int c = anyRowOrColumn(clickSequence);
        // The click handler itself: the mouse path to it is one signal that the window tests cover,
        // and through it the run takes a quarter longer.
        Form1->I1Click(FormsFixture::cell(r, c));
        flip(expected, n, r, c);

        if (click % kClicksBetweenPaints == 0)
            QCoreApplication::processEvents();
        if (click == kWarmUpClicks)
            afterWarmUp = residentBytes();
        if (click % kClickCheckEvery == 0) {
            QVERIFY2(boardInGame(n) == expected, qPrintable(QStringLiteral("board wrong after %1 clicks").arg(click)));
            QVERIFY2(boardOnScreen(n) == expected, qPrintable(QStringLiteral("pictures wrong after %1 clicks").arg(click)));
            QCOMPARE(Form1->game().clickCount(), click);
            // A win would start the pause and lock the board; the sequence never reaches one.
            QVERIFY(Form1->isEnabled());
        }
    }
    const qint64 atEnd = residentBytes();
    qInfo("%d clicks in %lld ms", kSoakClicks, clock.elapsed());

    QCOMPARE(Form1->Label1->text(), counterAfter(kSoakClicks));
    QCOMPARE(m_fixture->recorder.beeps, 0);
    checkMemorySteady(afterWarmUp, atEnd, "clicks");
}

void TestSoak::winsThroughTheRankingKeepTheTableSteady()
{
    Form1->Novice1->trigger();
    // Every score the game has handed out, the ten default rows' zeros included.
    QList<int> allScores(kTableRows, 0);
    QElapsedTimer clock;
    clock.start();
    qint64 afterWarmUp = 0;

    for (int win = 1; win <= kSoakWins; ++win) {
        const int extraPairs = win * kExtraPairStride % kExtraPairCycle;
        winWithExtraClicks(extraPairs);
        QVERIFY(Form1->game().winTest());
        Form1->Timer2Timer();
        QVERIFY(Form2->isEntryMode());

        // Set, not typed: typing piles up in the name box's undo history (see the test below), which
        // would drown what this run measures, the ranking.
        const QString name = QStringLiteral("Winner %1").arg(win);
        Form2->Edit1->setText(name);
        QTest::keyClick(Form2->Edit1, Qt::Key_Return);
        QVERIFY(!Form2->isEntryMode());

        const TableRow staged = gridRow(kStagingRow);
        QCOMPARE(staged.name, name);
        QCOMPARE(staged.clicks, QString::number(kBeginnerWinningClicks + 2 * extraPairs));
        bool scoreRead = false;
        allScores << staged.score.toInt(&scoreRead);
        QVERIFY2(scoreRead, qPrintable(staged.score));

        QTest::mouseClick(Form2->StringGrid1->viewport(), Qt::LeftButton);
        QVERIFY(!Form2->isVisible());
        QVERIFY(Form1->isEnabled());

        // The table holds the ten best scores handed out so far, whoever got them.
        QList<int> scores;
        checkTableShape(win, scores);
        if (QTest::currentTestFailed())
            return;
        std::sort(allScores.begin(), allScores.end(), std::greater<int>());
        allScores.resize(kTableRows);
        QCOMPARE(scores, allScores);

        if (win == kWarmUpWins)
            afterWarmUp = residentBytes();
    }
    const qint64 atEnd = residentBytes();
    qInfo("%d wins in %lld ms", kSoakWins, clock.elapsed());

    QCOMPARE(m_fixture->recorder.beeps, kSoakWins);
    QVERIFY(m_fixture->recorder.errors.isEmpty());
    checkMemorySteady(afterWarmUp, atEnd, "wins");
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
