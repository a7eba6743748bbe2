#pragma once

#include "controls/BoardCell.h"
#include "Game.h"

#include <QMainWindow>
#include <QPixmap>

class BoardKeys;
class Picture;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class SpokenNote;

// The main window: the menu, the board of cell pictures, the side picture and the click counter.
// It owns the game for the whole run and turns menu commands and clicks into moves.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    enum : int {
        CellSize = 45,
        CellPitch = 50,            // leaves a 5-pixel gap between neighbouring cells
        CellTableSize = ::CellTableSize,
        SplashDelayMs = 2,
        WinPauseMs = 3000,
    };

    TForm1();

    const Game &game() const { return m_game; }
    // The control showing the board's cell (r, c), both 1-based.
    BoardCell *cellControl(int r, int c) const { return m_cellTable[r - 1][c - 1]; }
    // "Number of clicks :" as the counter shows it before any click.
    static QString initialCounterText();

    // The controls, named as the window's layout names them.
    Picture *Image1 = nullptr;   // side picture
    Picture *Image2 = nullptr;   // ball template, never shown
    Picture *Image3 = nullptr;   // empty-square template, never shown
    QLabel *Label1 = nullptr;    // click counter
    QTimer *Timer1 = nullptr;    // shows the title picture once the loop runs
    QTimer *Timer2 = nullptr;    // the pause between a win and the name entry

    QMenu *Youcurrentskill1 = nullptr;
    QAction *Newgame1 = nullptr;
    QAction *Highscores1 = nullptr;
    QAction *EXITAltF41 = nullptr;
    QAction *Novice1 = nullptr;
    QAction *Advanced1 = nullptr;
    QAction *Professional1 = nullptr;
    QAction *Master1 = nullptr;
    QAction *GrandMaster1 = nullptr;
    QAction *ClearResults1 = nullptr;
    QAction *Rules1 = nullptr;
    QAction *ABOUT1 = nullptr;

    void Newgame1Click();
    void Highscores1Click();
    void EXITAltF41Click();
    void Novice1Click();
    void Advanced1Click();
    void Professional1Click();
    void Master1Click();
    void GrandMaster1Click();
    void ClearResults1Click();
    void Rules1Click();
    void ABOUT1Click();
    void I1Click(Picture *sender);
    void Timer1Timer();
    void Timer2Timer();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void FormCreate();
    bool FormClose();
    void selectLevel(const QAction *chosen);
    QPoint boardOrigin() const;
    void prepareBoardPictures();
    void refreshPictures();
    void showCellState(int r, int c);
    QPixmap cellPicture(const QPixmap &source) const;
    void wireBoardSpeech();

    Game m_game;
    CellTable m_cellTable {};
    BoardKeys *m_boardKeys = nullptr;
    SpokenNote *m_note = nullptr;   // what a screen reader says of a click, a new game, an edge
    // The two cell pictures scaled once, so that a click only hands out copies. Like the side
    // picture they are first needed at the first new game, and are made then.
    QPixmap m_ballCell;
    QPixmap m_emptyCell;
};
