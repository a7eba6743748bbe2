/*
 * Plays moves on small boards and compares the cells with expected rows, counts and neighbours.
 * Rows and columns of the board count from 1, and the matrix has a border around it that cell()
 * can read as well. Flipping cells and counting clicks are separate calls, applyMove() and
 * countClick(), so a test that checks the count makes both. Each test builds its own game and
 * depends on no other.
 */
#include "Game.h"

#include <QtTest>

namespace {

// The board as text, one string per row: 'o' ball, '.' empty.
QStringList boardRows(const Game &game)
{
    QStringList rows;
    for (int r = 1; r <= game.rowCount(); ++r) {
        QString row;
        for (int c = 1; c <= game.colCount(); ++c)
            row += game.cell(r, c) == Game::Ball ? u'o' : u'.';
        rows << row;
    }
    return rows;
}

// The level comes first because setLevel() changes only the size; newGame() then lays out the
// starting position for that size.
Game newGameOfSize(int n)
{
    Game game;
    game.setLevel(n);
    game.newGame();
    return game;
}

// Each unequal pair adds 1, as a bool converts to 0 or 1. The loops use the size of a, so both
// games need the same size. The border is left out.
int visibleDifferences(const Game &a, const Game &b)
{
    int changed = 0;
    for (int r = 1; r <= a.rowCount(); ++r)
        for (int c = 1; c <= a.colCount(); ++c)
            changed += a.cell(r, c) != b.cell(r, c);
    return changed;
}

} // namespace

class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void startingPositionIsTheCross_data();
    void startingPositionIsTheCross();
    void startingPositionIsNeverSolved();
    void moveFlipsOnlyVisibleNeighbours_data();
    void moveFlipsOnlyVisibleNeighbours();
    void twoClicksOnOneCellRestoreTheBoard();
    void winTestNeedsEveryCellWithABall();
    void winTestIgnoresTheBorder();
    void newGameClearsTheWholeMatrixAndTheCount();
    void levelChangeKeepsMatrixAndCount();
    void solvedBoardCanBeBrokenAndSolvedAgain();
};

// The empty cross lies in row and column n / 2 + 1 in integer division, with a ball where its arms
// meet: 3 gives 2, 4 and 5 give 3, 6 and 7 give 4.
void TestGame::startingPositionIsTheCross_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Beginner") << 3 << QStringList { "o.o", ".o.", "o.o" };
    QTest::newRow("Advanced: row and column 3") << 4 << QStringList { "oo.o", "oo.o", "..o.", "oo.o" };
    QTest::newRow("Professional") << 5 << QStringList { "oo.oo", "oo.oo", "..o..", "oo.oo", "oo.oo" };
    QTest::newRow("Master: row and column 4")
        << 6 << QStringList { "ooo.oo", "ooo.oo", "ooo.oo", "...o..", "ooo.oo", "ooo.oo" };
    QTest::newRow("Grand Master") << 7
        << QStringList { "ooo.ooo", "ooo.ooo", "ooo.ooo", "...o...", "ooo.ooo", "ooo.ooo", "ooo.ooo" };
}

void TestGame::startingPositionIsTheCross()
{
    QFETCH(int, n);
    QFETCH(QStringList, rows);
    const Game game = newGameOfSize(n);
    QCOMPARE(game.rowCount(), n);
    QCOMPARE(game.colCount(), n);
    QCOMPARE(boardRows(game), rows);
    QCOMPARE(game.clickCount(), 0);
}

void TestGame::startingPositionIsNeverSolved()
{
    for (int n = Game::MinBoardSize; n <= Game::MaxBoardSize; ++n)
        QVERIFY2(!newGameOfSize(n).winTest(), qPrintable(QString::number(n)));
}

// The expected count is the clicked cell plus its neighbours on the board: 1 + 2 in a corner, 1 +
// 3 on an edge, 1 + 4 inside.
void TestGame::moveFlipsOnlyVisibleNeighbours_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("changedCells");
    QTest::newRow("top-left corner") << 3 << 1 << 1 << 3;
    QTest::newRow("bottom-right corner") << 7 << 7 << 7 << 3;
    QTest::newRow("top edge") << 5 << 1 << 3 << 4;
    QTest::newRow("left edge") << 6 << 4 << 1 << 4;
    QTest::newRow("inner") << 4 << 2 << 3 << 5;
    QTest::newRow("centre") << 3 << 2 << 2 << 5;
}

void TestGame::moveFlipsOnlyVisibleNeighbours()
{
    QFETCH(int, n);
    QFETCH(int, r);
    QFETCH(int, c);
    QFETCH(int, changedCells);
    const Game before = newGameOfSize(n);
    Game after = before;
    after.applyMove(r, c);

    // The count rules out changes elsewhere on the board, which the loop below would not notice.
    QCOMPARE(visibleDifferences(before, after), changedCells);
    // The five cells of the plus around (r, c) are the ones that flipped.
    const int neighbours[5][2] = { { r, c }, { r - 1, c }, { r + 1, c }, { r, c - 1 }, { r, c + 1 } };
    // For a corner or edge click some of these cells lie in the border. A click on (1, 1) also
    // flips (0, 1) and (1, 0), which the count above leaves out.
    for (const auto &cell : neighbours)
        QCOMPARE(after.cell(cell[0], cell[1]), std::uint8_t(before.cell(cell[0], cell[1]) ^ 1));
}

void TestGame::twoClicksOnOneCellRestoreTheBoard()
{
    Game game = newGameOfSize(5);
    const QStringList start = boardRows(game);
    game.applyMove(1, 5);
    game.countClick();
    QVERIFY(boardRows(game) != start);
    game.applyMove(1, 5);
    QCOMPARE(game.countClick(), 2);
    QCOMPARE(boardRows(game), start);
}

void TestGame::winTestNeedsEveryCellWithABall()
{
    // The 3 x 3 cross is solved by clicking the middle of each edge.
    Game game = newGameOfSize(3);
    const int solution[4][2] = { { 1, 2 }, { 2, 1 }, { 2, 3 }, { 3, 2 } };
    for (int i = 0; i < 4; ++i) {
        // Checked before each move, so a board with one to three of the four moves made must not
        // pass as solved. Cell (1, 2) flips once, from empty to ball; corner (1, 1) flips twice
        // and the centre four times, so they keep their balls.
        QVERIFY(!game.winTest());
        game.applyMove(solution[i][0], solution[i][1]);
    }
    QVERIFY(game.winTest());
    QCOMPARE(boardRows(game), (QStringList { "ooo", "ooo", "ooo" }));
}

void TestGame::winTestIgnoresTheBorder()
{
    // Edge moves leave ones in the border; they must not count against a win, nor a hidden cell
    // of a larger previous board.
    Game game = newGameOfSize(7);
    game.setLevel(3);
    game.newGame();
    game.applyMove(1, 2);
    game.applyMove(2, 1);
    game.applyMove(2, 3);
    game.applyMove(3, 2);
    // The click on (1, 2) set the cell above the board and the click on (2, 3) the one to its
    // right, so the win below is judged with ones just outside the 3 x 3 board.
    QCOMPARE(game.cell(0, 2), std::uint8_t(Game::Ball));
    QCOMPARE(game.cell(2, 4), std::uint8_t(Game::Ball));
    QVERIFY(game.winTest());
}

void TestGame::newGameClearsTheWholeMatrixAndTheCount()
{
    Game game = newGameOfSize(7);
    game.applyMove(7, 7);   // leaves ones in row and column 8, the border of 7 x 7
    game.countClick();
    game.setLevel(3);
    game.newGame();
    QCOMPARE(game.clickCount(), 0);
    for (int r = 0; r < Game::MatrixSize; ++r) {
        for (int c = 0; c < Game::MatrixSize; ++c) {
            // The smaller board makes leftovers visible: whatever the 7 x 7 game had outside rows
            // and columns 1 to 3 must be gone, up to the last index of the matrix.
            const bool onBoard = r >= 1 && r <= 3 && c >= 1 && c <= 3;
            if (!onBoard)
                QCOMPARE(game.cell(r, c), std::uint8_t(Game::Empty));
        }
    }
}

void TestGame::levelChangeKeepsMatrixAndCount()
{
    Game game = newGameOfSize(3);
    game.applyMove(2, 2);
    game.countClick();
    game.setLevel(6);
    QCOMPARE(game.rowCount(), 6);
    QCOMPARE(game.colCount(), 6);
    QCOMPARE(game.clickCount(), 1);
    // The click emptied the centre and filled (1, 2). A fresh 6 x 6 board has a ball at (2, 2), so
    // an empty cell there shows that the old matrix was kept.
    QCOMPARE(game.cell(2, 2), std::uint8_t(Game::Empty));
    QCOMPARE(game.cell(1, 2), std::uint8_t(Game::Ball));
}

void TestGame::solvedBoardCanBeBrokenAndSolvedAgain()
{
    Game game = newGameOfSize(3);
    const int solution[4][2] = { { 1, 2 }, { 2, 1 }, { 2, 3 }, { 3, 2 } };
    for (const auto &cell : solution) {
        game.applyMove(cell[0], cell[1]);
        game.countClick();
    }
    QVERIFY(game.winTest());
    game.applyMove(1, 2);
    game.countClick();
    QVERIFY(!game.winTest());
    game.applyMove(1, 2);
    // Four clicks solved the board, the fifth broke it and this sixth mends it: the count runs on
    // after a win.
    QCOMPARE(game.countClick(), 6);
    QVERIFY(game.winTest());
}

QTEST_APPLESS_MAIN(TestGame)
#include "tst_game.moc"
