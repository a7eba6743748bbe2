#pragma once

#include <QString>

// What a screen reader says about the board where nothing on screen speaks for itself: short,
// so that a player who hears every move is not held up.
namespace BoardWords {

// The main window before and between games: where the player is and how to begin.
QString mainWindowHint();
// A new game has begun; the focus is on the cell named (none: the cell is heard by itself).
QString newGame(const QString &levelCaption, int boardSize, const QString &firstCellName);
// A level was chosen from the menu; the board stays hidden until the next new game.
QString levelChosen(const QString &levelCaption, int boardSize);
// The high-score table was emptied.
QString resultsCleared();
// What the clicked cell holds now, and the clicks so far.
QString click(bool ball, int clicks);
// The clicks so far, where the cell's new contents are heard by themselves.
QString clicks(int clicks);
QString solved(int clicks);
// An arrow pointed off the board; the key is the arrow's.
QString edge(int key);
// Space or Enter before any arrow chose a cell.
QString chooseACellFirst();

} // namespace BoardWords
