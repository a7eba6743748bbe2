#pragma once

#include "HighScoreTable.h"
#include "ResultsStore.h"

#include <QWidget>

class DialogWords;
class Game;
class QLabel;
class QLineEdit;
class QPushButton;
class SpokenNote;
class StringGrid;

// The high-score window. It shows the ten-row table, or, after a win, asks for the winner's name.
// Its grid is the only store of the table while the program runs.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    enum : int {
        GridColumns = 5,
        GridRows = 14,      // header, ten table rows, the staging row, two spare rows
        HeaderRow = 0,
        RankColumn = 0,
        RowHeight = 24,
    };

    // The game is read at confirmation, for the winner's clicks and board size.
    explicit TForm2(const Game &game);

    StringGrid *StringGrid1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Entry mode: the name box and its button are up and the table is hidden.
    bool isEntryMode() const;
    void showNameEntry();
    void BitBtn1Click();
    void StringGrid1Click();
    void clearResults();
    // Writes rows 1 to 10 to the results file in the working directory, with the winners of any
    // other copy that saved meanwhile; throws on failure.
    void saveResults();
    // The session is ending while the name entry waits: the win counts under the name in the box,
    // as when the entry is closed, so that the save that follows keeps it.
    void rankPendingEntry();

    ResultsTable tableRows() const;

    // The table row a screen-reader player is on (1 to 10); the arrows move it in viewing mode.
    int readerRow() const { return m_readerRow; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    EntryTexts entryAt(int row) const;
    void setTableRows(const ResultsTable &rows);
    void setEntry(int row, const EntryTexts &entry);
    void setDefaultRows();
    void leave();
    void offerNameAgain();
    void confirmName();
    void tellLetterRefused();
    bool moveReaderRow(int key);
    bool moveReaderColumn(int key);
    void presentReaderRow();

    const Game &m_game;
    ResultsStore m_results;
    int m_readerRow = 1;
    int m_readerColumn = 0;   // the cell Left and Right have gone to in the reader's row
    QLabel *m_refused = nullptr;   // shown once a letter the results file cannot keep was refused
    SpokenNote *m_note = nullptr;   // the refused letter; the table row the reader is on
    DialogWords *m_entryWords = nullptr;   // the win and what to do, read with the entry
    bool m_nameTable = false;       // the next row said is the first since the window came up
};
