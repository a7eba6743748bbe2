// The rules alone: one move on the Grand Master board and the win test that follows it.
#include "Game.h"

#include <QTest>

namespace {

constexpr int kGrandMasterSize = Game::MaxBoardSize;
constexpr int kMiddle = kGrandMasterSize / 2 + 1;

Game openingBoard()
{
    Game game;
    game.setLevel(kGrandMasterSize);
    game.newGame();
    return game;
}

// Fills every row but the last by pressing under each gap, so that the win test has to look at
// (nearly) the whole board before it finds one.
Game boardFilledToLastRow()
{
    Game game = openingBoard();
    for (int r = 1; r < kGrandMasterSize; ++r)
        for (int c = 1; c <= kGrandMasterSize; ++c)
            if (game.cell(r, c) == Game::Empty)
                game.applyMove(r + 1, c);
    return game;
}

// Keeps the compiler from dropping a result nobody reads.
void keep(bool value)
{
    asm volatile("" : : "r"(value) : "memory");
}

} // namespace

class GameMoveBench : public QObject
{
    Q_OBJECT

private slots:
    // The same cell every time: two clicks undo each other, so the board swings between two states.
    void moveAndWinTestOpening()
    {
        Game game = openingBoard();
        QBENCHMARK {
            game.applyMove(kMiddle, kMiddle);
            keep(game.winTest());
        }
    }

    void moveAndWinTestFullScan()
    {
        Game game = boardFilledToLastRow();
        QVERIFY2(!game.winTest(), "the filled board is already won; pick another board");
        QBENCHMARK {
            game.applyMove(kGrandMasterSize, kGrandMasterSize);
            keep(game.winTest());
        }
    }
};

QTEST_APPLESS_MAIN(GameMoveBench)
#include "GameMoveBench.moc"
