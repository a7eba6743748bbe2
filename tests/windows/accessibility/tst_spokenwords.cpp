/*
 * Checks the words a screen reader is given while the game is played, without a reader running.
 * The tests drive the windows with keys, menu actions and clicks, then read what was left behind:
 * the text of a window's SpokenNote, or the table row that Form2 says the reader is on. A note
 * holds just the latest message, so each check looks at the outcome of the last step. The board's
 * messages come from Form1, the high-score table's from Form2 and the rules' from Form5. Fresh
 * windows are made for each run, so scores and levels are set up inside the test that needs them.
 */
#include "FormsFixture.h"

#include "accessibility/SpokenNote.h"
#include "Forms.h"
#include "controls/StringGrid.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit5.h"
#include "WindowWordsHeard.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Screen readers are told of these by events that only a running accessibility bridge sends; what
// they are told is the note's text, or the table row the reader is on.
QString noteOf(QWidget *window)
{
    // The window must have a SpokenNote among its children, as the result is used without a check.
    return window->findChild<SpokenNote *>()->text();
}

QString lastHeard()
{
    return noteOf(Form1);
}

// Joins the cells of the reader's row with spaces behind the row number, giving for example "row
// 1: 1 Zoe 4 Beginner 1736". The first number is the grid's row, the second the rank written in
// its first column.
QString readerRow()
{
    const int row = Form2->readerRow();
    QStringList texts;
    for (int column = 0; column < Form2->StringGrid1->columnCount(); ++column)
        texts << Form2->StringGrid1->cell(column, row);
    return QStringLiteral("row %1: %2").arg(row).arg(texts.join(u' '));
}

void press(Qt::Key key)
{
    // Goes to the widget that has the focus at that moment, so a key lands where a player's would
    // after a new game has moved the focus; with no focus anywhere it goes to the main window.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : Form1;
    QTest::keyClick(target, key);
}

using Play = std::function<void()>;

// Where the screen reader stays on the cell it hears the cell by itself, and a note holds the rest.
QString withCell(const QString &words, const QString &cellWords)
{
    return kReaderStaysOnTheCell ? words : cellWords;
}

// Meant to follow a won game, as both kinds of caller do. Timer2Timer is called directly, and only
// then is the name put in the box and confirmed with Return.
void confirmName(const QString &name)
{
    Form1->Timer2Timer();
    Form2->Edit1->setText(name);
    QTest::keyClick(Form2->Edit1, Qt::Key_Return);
}

} // namespace

// Needed for the steps of a row to be kept in a data column as a function.
Q_DECLARE_METATYPE(Play)

class TestSpokenWords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mainWindowTellsHowToBegin();
    void boardIsHeard_data();
    void boardIsHeard();
    void newRowThenTheTableRowByRow();
    void rowsAreHeardWithTheirColumnNames();
    void cellsAreHeardWithTheirColumnNames_data();
    void cellsAreHeardWithTheirColumnNames();
    void rulesReadWhenShownThenLineByLine();

private:
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestSpokenWords::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    m_fixture->startGame();
    // The wait matters: until the main window is active no widget has the focus, and keys meant
    // for the board could go elsewhere.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
}

void TestSpokenWords::cleanup()
{
    m_fixture.reset();
}

void TestSpokenWords::mainWindowTellsHowToBegin()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(Form1);
    QCOMPARE(window->text(QAccessible::Description), QStringLiteral("Press F2 to start a new game."));
}

// Each row holds the steps to play and the note expected after the last of them. The steps run
// later, in boardIsHeard, on windows made for that row, so a row that needs a game has to start
// one itself.
void TestSpokenWords::boardIsHeard_data()
{
    QTest::addColumn<Play>("play");
    QTest::addColumn<QString>("heard");

    QTest::newRow("a new game: the level, the size, the cell the keyboard is on")
        << Play([] { QTest::keyClick(Form1, Qt::Key_F2); })
        << withCell(QStringLiteral("New game: Beginner, 3 by 3."),
                    QStringLiteral("New game: Beginner, 3 by 3. Row 1, column 1: ball."));
    // The level has to be chosen before the new game starts. Both actions speak, and the second
    // message is the one left in the note.
    QTest::newRow("a larger board")
        << Play([] { Form1->Master1->trigger(); Form1->Newgame1->trigger(); })
        << withCell(QStringLiteral("New game: Master, 6 by 6."),
                    QStringLiteral("New game: Master, 6 by 6. Row 1, column 1: ball."));
    // The first arrow moves nothing: Right brings the frame up on column 1, not column 2. The edge
    // rows below count on this.
    QTest::newRow("the first arrow: the cell the frame comes up on")
        << Play([] { Form1->Newgame1->trigger(); press(Qt::Key_Right); })
        << QStringLiteral("Row 1, column 1: ball");
    QTest::newRow("Space before any arrow clicks nothing, and says so")
        << Play([] { Form1->Newgame1->trigger(); press(Qt::Key_Space); })
        << QStringLiteral("Press an arrow key to choose a cell first.");
    // Down only brings the frame up on row 1, so the Up after it already runs off the top.
    QTest::newRow("an arrow off the top")
        << Play([] { Form1->Newgame1->trigger(); press(Qt::Key_Down); press(Qt::Key_Up); })
        << QStringLiteral("Top edge.");
    QTest::newRow("an arrow off the left")
        << Play([] { Form1->Newgame1->trigger(); press(Qt::Key_Down); press(Qt::Key_Left); })
        << QStringLiteral("Left edge.");
    QTest::newRow("an arrow off the right")
        << Play([] {
               Form1->Newgame1->trigger();
               // Four presses on a board three wide: the first shows the frame on column 1, the
               // next two move it to column 3, and the fourth runs off the edge.
               for (int i = 0; i < 4; ++i)
                   press(Qt::Key_Right);
           })
        << QStringLiteral("Right edge.");
    QTest::newRow("an arrow off the bottom")
        << Play([] {
               Form1->Newgame1->trigger();
               // As with the right edge: one press to show the frame, two to reach row 3, one to
               // run off.
               for (int i = 0; i < 4; ++i)
                   press(Qt::Key_Down);
           })
        << QStringLiteral("Bottom edge.");
    QTest::newRow("a click: what the cell holds now, one click")
        << Play([] { Form1->Newgame1->trigger(); FormsFixture::clickCell(1, 2); })
        << withCell(QStringLiteral("1 click."), QStringLiteral("ball, 1 click."));
    // The second click turns the cell back, from ball to empty, while the count goes on to 2.
    QTest::newRow("a second click on the same cell")
        << Play([] {
               Form1->Newgame1->trigger();
               FormsFixture::clickCell(1, 2);
               FormsFixture::clickCell(1, 2);
           })
        << withCell(QStringLiteral("2 clicks."), QStringLiteral("empty, 2 clicks."));
    // Right shows the frame on row 1, column 1, which holds a ball in a new game, so the click by
    // Space leaves it empty.
    QTest::newRow("a click by the keyboard")
        << Play([] {
               Form1->Newgame1->trigger();
               press(Qt::Key_Right);
               press(Qt::Key_Space);
           })
        << withCell(QStringLiteral("1 click."), QStringLiteral("empty, 1 click."));
    QTest::newRow("a level chosen: the level, its size, how to go on")
        << Play([] { Form1->Professional1->trigger(); })
        << QStringLiteral("Level: Professional, 5 by 5. Press F2 to start a new game.");
    QTest::newRow("Clear Results")
        << Play([] { Form1->ClearResults1->trigger(); })
        << QStringLiteral("High scores cleared.");
    // Where the reader stays on the cell, the board's new description tells the win, and a note
    // would say it a second time.
    if (!kReaderStaysOnTheCell)
        QTest::newRow("the winning click")
            << Play([] { FormsFixture::winBeginnerGame(); })
            << QStringLiteral("Board solved in 4 clicks.");
}

void TestSpokenWords::boardIsHeard()
{
    QFETCH(Play, play);
    QFETCH(QString, heard);
    play();
    QCOMPARE(lastHeard(), heard);
    // Read as its words alone: no role a screen reader would name after them.
    QAccessibleInterface *note = QAccessible::queryAccessibleInterface(Form1->findChild<SpokenNote *>());
    QCOMPARE(note->text(QAccessible::Name), heard);
    QCOMPARE(note->role(), QAccessible::Client);
}

// Plays two games of different length to see that the reader is put on the row just entered and
// not simply on the first, then walks the table from there.
void TestSpokenWords::newRowThenTheTableRowByRow()
{
    FormsFixture::winBeginnerGame();
    confirmName(QStringLiteral("Zoe"));
    QCOMPARE(readerRow(), QStringLiteral("row 1: 1 Zoe 4 Beginner 1736"));
    // Ends this showing of the table before the next game is played.
    Form2->StringGrid1Click();

    // A worse game ranks lower: its row is the one read.
    Form1->Newgame1->trigger();
    // Six clicks for a board that can be solved in four: the two on the middle cell undo each
    // other, and the other four fill the empty cells.
    for (const auto &[r, c] : { std::pair { 2, 2 }, { 2, 2 }, { 1, 2 }, { 2, 1 }, { 2, 3 }, { 3, 2 } })
        FormsFixture::clickCell(r, c);
    confirmName(QStringLiteral("Max"));
    QCOMPARE(readerRow(), QStringLiteral("row 2: 2 Max 6 Beginner 1157"));

    // The arrows walk the rows, and stop at the ends.
    const std::pair<Qt::Key, QString> steps[] = {
        { Qt::Key_Down, QStringLiteral("row 3: 3 Unknown 999 Beginner 0") },
        { Qt::Key_Up, QStringLiteral("row 2: 2 Max 6 Beginner 1157") },
        { Qt::Key_Up, QStringLiteral("row 1: 1 Zoe 4 Beginner 1736") },
        { Qt::Key_Up, QStringLiteral("row 1: 1 Zoe 4 Beginner 1736") },
        { Qt::Key_End, QStringLiteral("row 10: 10 Unknown 999 Beginner 0") },
        { Qt::Key_Down, QStringLiteral("row 10: 10 Unknown 999 Beginner 0") },
        { Qt::Key_Home, QStringLiteral("row 1: 1 Zoe 4 Beginner 1736") },
    };
    // The steps form one walk: each key starts from the row the one before it left, beginning at
    // Max's row 2. Up on row 1 and Down on row 10 must leave the reader where it is.
    for (const auto &[key, row] : steps) {
        QTest::keyClick(Form2, key);
        QCOMPARE(readerRow(), row);
    }
    // Nothing on screen moved, and the keys left the table where it was.
    QVERIFY(Form2->isVisible());
    // The arrows, Home and End must not bring back the name entry that confirmName finished.
    QVERIFY(!Form2->isEntryMode());
}

// As a sighted player reads a cell under its header; the table is named when it comes up.
void TestSpokenWords::rowsAreHeardWithTheirColumnNames()
{
    FormsFixture::winBeginnerGame();
    confirmName(QStringLiteral("Zoe"));
    // "High scores." is said once, with the first row of a showing; the move to row 2 below is
    // told without it.
    QCOMPARE(noteOf(Form2), QStringLiteral("High scores. Rank 1, NAME Zoe, Clicks 4, Level Beginner, Score 1736."));
    QTest::keyClick(Form2, Qt::Key_Down);
    QCOMPARE(noteOf(Form2), QStringLiteral("Rank 2, NAME Unknown, Clicks 999, Level Beginner, Score 0."));
    Form2->StringGrid1Click();

    Form1->Highscores1->trigger();
    // The row is named in full again on a new showing, back at rank 1 although the reader had
    // moved on to rank 2.
    QTRY_COMPARE(noteOf(Form2), QStringLiteral("High scores. Rank 1, NAME Zoe, Clicks 4, Level Beginner, Score 1736."));
}

// The keys start from the first column of Zoe's row, so one Right is enough to reach the name.
void TestSpokenWords::cellsAreHeardWithTheirColumnNames_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QString>("heard");
    QTest::newRow("right: the name") << QList<Qt::Key> { Qt::Key_Right } << QStringLiteral("NAME Zoe.");
    QTest::newRow("right twice: the clicks") << QList<Qt::Key> { Qt::Key_Right, Qt::Key_Right }
                                             << QStringLiteral("Clicks 4.");
    QTest::newRow("left from the first column stays on it") << QList<Qt::Key> { Qt::Key_Left }
                                                            << QStringLiteral("Rank 1.");
    // Four presses reach Score, the last of the five columns; the other two must change nothing.
    QTest::newRow("right past the last column stays on it")
        << QList<Qt::Key>(6, Qt::Key_Right) << QStringLiteral("Score 1736.");
    QTest::newRow("back left") << QList<Qt::Key> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left }
                               << QStringLiteral("NAME Zoe.");
    // Right goes to the name, Down to the same column of rank 2, and Right to its clicks, 999. Had
    // Down gone back to the first column, the last key would have read the name instead.
    QTest::newRow("down keeps the column") << QList<Qt::Key> { Qt::Key_Right, Qt::Key_Down, Qt::Key_Right }
                                           << QStringLiteral("Clicks 999.");
}

void TestSpokenWords::cellsAreHeardWithTheirColumnNames()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QString, heard);
    FormsFixture::winBeginnerGame();
    confirmName(QStringLiteral("Zoe"));
    for (Qt::Key key : keys)
        QTest::keyClick(Form2, key);
    QCOMPARE(noteOf(Form2), heard);
    QVERIFY(Form2->isVisible());

    // A new showing starts again on the first column.
    Form2->StringGrid1Click();
    Form1->Highscores1->trigger();
    QTRY_VERIFY(Form2->isVisible());
    // One Right must give Zoe's name whatever keys came before, which shows that both the row and
    // the column start over. In the row that went down to rank 2, a kept row would read "NAME
    // Unknown."
    QTest::keyClick(Form2, Qt::Key_Right);
    QCOMPARE(noteOf(Form2), QStringLiteral("NAME Zoe."));
}

// The card is heard as a whole when it comes up, with its line breaks read as spaces; after that
// the arrows read it one line at a time into the note of Form5.
void TestSpokenWords::rulesReadWhenShownThenLineByLine()
{
    Form1->Rules1->trigger();
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(Form5);
    QCOMPARE(wordsHeardWithWindow(card),
             QStringLiteral("Rules are very simple: Click on a square. This square, top square, left square, "
                            "right square, down square will change. You need to fill ALL the squares with balls."));
    // The first Down reads the first line, not the second, since no line has been read yet. The
    // second Up finds nothing above and reads the first line again.
    const std::pair<Qt::Key, QString> steps[] = {
        { Qt::Key_Down, QStringLiteral("Rules are very simple:") },
        { Qt::Key_Down, QStringLiteral("Click on a square. This square, top") },
        { Qt::Key_Up, QStringLiteral("Rules are very simple:") },
        { Qt::Key_Up, QStringLiteral("Rules are very simple:") },
    };
    for (const auto &[key, line] : steps) {
        QTest::keyClick(Form5, key);
        QCOMPARE(noteOf(Form5), line);
    }
    // Starting from the first line, six presses are enough to reach the last one, and the card
    // must still be open after them.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(Form5, Qt::Key_Down);
    QCOMPARE(noteOf(Form5), QStringLiteral("with balls."));
    QVERIFY(Form5->isVisible());
}

QTEST_MAIN(TestSpokenWords)
#include "tst_spokenwords.moc"
