/*
 * Plays the game through its real windows and checks the high-score table from the win to the
 * results file and back. A typical test starts the game, solves a Beginner board by simulated
 * clicks, runs the name-entry timer's slot by hand, confirms the name, then compares grid rows,
 * recorded message boxes and file bytes. The windows are globals, so the row and mode helpers
 * depend on startGame() having run. The table reaches the file when the main window closes, so
 * tests that look at saved bytes close it first, and tests that need a prepared file write it
 * before startGame().
 */
#include "FormsFixture.h"

#include "FileBytes.h"
#include "Forms.h"
#include "ResultsBytes.h"
#include "ResultsFile.h"
#include "ResultsStore.h"
#include "controls/StringGrid.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Reads one grid row as text, cell by cell. Row 0 is the header, rows 1 to kTableRows are the
// ranked entries and kStagingRow holds the newest win. Column 0 is the rank, so the name is at
// index 1.
QStringList row(int number)
{
    QStringList texts;
    for (int column = 0; column < TForm2::GridColumns; ++column)
        texts << Form2->StringGrid1->cell(column, number);
    return texts;
}

// What the grid shows for a place nobody has taken; place 2 reads "2", "Unknown", "999",
// "Beginner", "0". The numbers are text, as the grid holds text.
QStringList defaultRow(int number)
{
    return { QString::number(number), "Unknown", "999", "Beginner", "0" };
}

// Another copy of the game in the same folder, started before this one saved: it wins once and quits.
void anotherCopyWins(const QString &path, const QString &name)
{
    ResultsStore other(path);
    // The table has its default rows before load() runs, because in some tests no results file
    // exists yet at this point.
    ResultsTable table = defaultTable();
    other.load(table);
    // StagedRows has one place more than the table: the ranked rows come first and the new entry
    // goes in at index kTableRows, from where rankNewEntry() takes it. These rows have no rank
    // column.
    StagedRows rows;
    std::copy(table.begin(), table.end(), rows.begin());
    // The same clicks, level and score as a win by winBeginnerGame(), so that the two copies tie
    // and the order of equal scores can be checked.
    rows[kTableRows] = { name, QStringLiteral("4"), QStringLiteral("Beginner"), QStringLiteral("1736") };
    other.save(other.rankNewEntry(rows));
}

// Each character as a keyboard layout types it, a key with its text.
void typeLetters(QWidget *box, const QString &text)
{
    // Goes by UTF-16 unit, not by letter: a letter beyond the basic plane arrives as two events,
    // each carrying half of a surrogate pair. Key_unknown leaves the text as the one thing that
    // tells the box what was typed.
    for (const QChar unit : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(unit), Qt::NoModifier);
}

// The mode belongs to the window and holds while the window is hidden, hence isHidden().
bool inEntryMode()
{
    return !Form2->Label1->isHidden() && !Form2->Edit1->isHidden() && !Form2->BitBtn1->isHidden()
        && Form2->StringGrid1->isHidden();
}

// More than the opposite of inEntryMode(): if some controls were switched and others not, both
// helpers would return false, so a half-done change of mode fails either check.
bool inViewingMode()
{
    return Form2->Label1->isHidden() && Form2->Edit1->isHidden() && Form2->BitBtn1->isHidden()
        && !Form2->StringGrid1->isHidden();
}

} // namespace

// QtTest calls init() and cleanup() around each test function, and once more for each row that a
// _data function supplies, so no test can rely on what an earlier one left in the windows.
class TestHighScores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshStartShowsTheDefaultTable();
    void gridHasItsShape();
    void highScoresDisablesTheMainWindowUntilLeft();
    void leavingByClosingEnablesTheMainWindow();
    void nameEntryComesThreeSecondsAfterTheWin();
    void enterConfirmsTheNameAndRanksIt();
    void backgroundClickIsIgnoredDuringEntry();
    void closingDuringEntryRanksTheWin();
    void nameBoxTakesOnlyWhatTheFileKeeps_data();
    void nameBoxTakesOnlyWhatTheFileKeeps();
    void refusedLetterIsToldOncePerEntry();
    void altLetterNeverTypes_data();
    void altLetterNeverTypes();
    void twoWinsInARowMakeTwoEntries();
    void nameEntryOffersTheLastNameAfresh();
    void badNumberInTheTableStopsTheRanking_data();
    void badNumberInTheTableStopsTheRanking();
    void clearResultsWaitsForTheCloseToReachTheFile();
    void closingWritesTheTableAndARestartReadsIt();
    void anotherCopysWinIsKeptAtTheClose();
    void clearResultsDropsOnlyWhatThisCopyShowed();
    void shortFileKeepsItsFirstRowsAndReportsTheError();
    void failedSaveOnCloseLetsThePlayerChoose_data();
    void failedSaveOnCloseLetsThePlayerChoose();

private:
    // Owns the results path and the recorder of message boxes and beeps. A new one per test means
    // that counts and error lists begin empty.
    std::unique_ptr<FormsFixture> m_fixture;
};

// Makes the fixture but not yet the windows: a test can still put a results file in place before
// it calls startGame().
void TestHighScores::init()
{
    m_fixture = std::make_unique<FormsFixture>();
}

// QtTest runs this even when a failed check has returned early from the test, so the fixture is
// destroyed before the next init() in that case too.
void TestHighScores::cleanup()
{
    m_fixture.reset();
}

void TestHighScores::freshStartShowsTheDefaultTable()
{
    m_fixture->startGame();
    QCOMPARE(row(0), (QStringList { "", "NAME", "Clicks", "Level", "Score" }));
    // With no results file the table consists of default rows, and the empty error list below
    // shows that a missing file is not reported as a failure.
    for (int number = 1; number <= kTableRows; ++number)
        QCOMPARE(row(number), defaultRow(number));
    QCOMPARE(row(kStagingRow), (QStringList { "", "", "", "", "" }));
    QVERIFY(m_fixture->recorder.errors.isEmpty());
    QVERIFY(inViewingMode());
    // The window is in viewing mode although it has not been shown, which is why the mode helpers
    // ask isHidden() of each control and not isVisible().
    QVERIFY(!Form2->isVisible());
}

void TestHighScores::gridHasItsShape()
{
    m_fixture->startGame();
    Form1->Highscores1->trigger();
    QCOMPARE(Form2->windowTitle(), QStringLiteral("W I N N E R ! ! !"));
    QCOMPARE(Form2->frameGeometry().size(), QSize(544, 375));
    QCOMPARE(Form2->frameGeometry().center(), Form1->frameGeometry().center());
    StringGrid *grid = Form2->StringGrid1;
    QCOMPARE(grid->geometry(), QRect(24, 32, 497, 280));
    QCOMPARE(grid->columnCount(), 5);
    QCOMPARE(grid->rowCount(), 14);
    // Header and the ten rows are in sight; of the staging row at most the one pixel row under the border.
    const QRect viewport = grid->viewport()->rect();
    // Column 4 of row 10 is the bottom right cell of the ranked part. If it fits whole in the
    // viewport, the player can read the last score without scrolling.
    QVERIFY(viewport.contains(grid->cellRect(4, 10)));
    QVERIFY(viewport.intersected(grid->cellRect(0, kStagingRow)).height() <= 1);
    QCOMPARE(grid->columnWidth(1), 245 + 1);
    QCOMPARE(grid->rowHeight(3), 24 + 1);
    // No cell can be edited: the grid never takes the keyboard.
    QCOMPARE(grid->focusPolicy(), Qt::NoFocus);
}

void TestHighScores::highScoresDisablesTheMainWindowUntilLeft()
{
    m_fixture->startGame();
    QTest::keyClick(Form1, Qt::Key_F3);
    // F3 has already opened the table, so this is a second request while it is up. It must neither
    // hide the table nor unlock the main window.
    Form1->Highscores1->trigger();
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isEnabled());
    // The grid's viewport is the widget that receives mouse events over the cells, so the click is
    // sent there and not to the grid itself.
    QTest::mouseClick(Form2->StringGrid1->viewport(), Qt::LeftButton);
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isEnabled());
    QVERIFY(Form1->isVisible());
}

// The window's own close is a second way out besides the click on the grid. It has to enable the
// main window as well, or the player would be left with a game that takes no input.
void TestHighScores::leavingByClosingEnablesTheMainWindow()
{
    m_fixture->startGame();
    Form1->Highscores1->trigger();
    QVERIFY(Form2->close());
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isEnabled());
    QVERIFY(Form1->isVisible());
}

void TestHighScores::nameEntryComesThreeSecondsAfterTheWin()
{
    m_fixture->startGame();
    QElapsedTimer sinceWin;
    FormsFixture::winBeginnerGame();
    // The clock starts after the winning click has returned, slightly later than the game's own
    // timer. The lower bound is therefore 2900 ms and not the full 3000.
    sinceWin.start();
    QTRY_VERIFY_WITH_TIMEOUT(Form2->isVisible(), 5000);
    QVERIFY(sinceWin.elapsed() >= 2900);
    QVERIFY(inEntryMode());
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("Unknown"));
    // Focus arrives through the event loop some time after the window is shown, hence the repeated
    // check.
    QTRY_COMPARE(QApplication::focusWidget(), Form2->Edit1);
    QVERIFY(!Form1->isEnabled());
    // The timer must have stopped by now, or a single win would ask for a name again after another
    // interval.
    QVERIFY(!Form1->Timer2->isActive());
}

void TestHighScores::enterConfirmsTheNameAndRanksIt()
{
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    // Calls the timer's slot directly, which brings up the name entry without the three-second
    // wait. The other tests that need the entry do the same.
    Form1->Timer2Timer();
    Form2->Edit1->setText(QStringLiteral("Ada"));
    QTest::keyClick(Form2->Edit1, Qt::Key_Return);

    QVERIFY(inViewingMode());
    // Four clicks on Beginner: 10000 / 4 * 100 / 144 = 1736.1
    QCOMPARE(row(1), (QStringList { "1", "Ada", "4", "Beginner", "1736" }));
    for (int number = 2; number <= kTableRows; ++number)
        QCOMPARE(row(number), defaultRow(number));
    // Ranking copies the win and does not move it: the staging row still has the name and score,
    // with its rank cell empty.
    QCOMPARE(row(kStagingRow), (QStringList { "", "Ada", "4", "Beginner", "1736" }));
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isEnabled());

    // Confirming the name leaves the table up and the main window locked, so the player can see
    // the new rank. It takes this further click to return to the game.
    QTest::mouseClick(Form2->StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isEnabled());
    // The solved board stays on screen.
    QVERIFY(Form1->game().winTest());
}

void TestHighScores::backgroundClickIsIgnoredDuringEntry()
{
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    // The grid starts at (24, 32), so (10, 10) is bare window background. In viewing mode a click
    // there leaves the table; during entry it would lose the name box before the win was ranked.
    QTest::mouseClick(Form2, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(Form2->isVisible());
    QVERIFY(inEntryMode());
    QVERIFY(!Form1->isEnabled());

    QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
    QVERIFY(inViewingMode());
    QTest::mouseClick(Form2, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isEnabled());
}

// Alt+F4, the close box and a compositor's close request all reach the window as a close.
void TestHighScores::closingDuringEntryRanksTheWin()
{
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    Form2->Edit1->setText(QStringLiteral("Ada"));
    // No Enter and no button: the close itself has to take the name from the box, rank it, return
    // the controls to viewing mode and unlock the main window.
    QVERIFY(Form2->close());
    QVERIFY(Form1->isEnabled());
    QVERIFY(inViewingMode());
    QCOMPARE(row(1), (QStringList { "1", "Ada", "4", "Beginner", "1736" }));

    // No stale entry comes back: a new game, then the table, shows it as it was.
    QTest::keyClick(Form1, Qt::Key_F2);
    QTest::keyClick(Form1, Qt::Key_F3);
    QVERIFY(Form2->isVisible());
    QVERIFY(inViewingMode());
    QCOMPARE(row(1), (QStringList { "1", "Ada", "4", "Beginner", "1736" }));
    // A default second row shows that the win was ranked once and not again when the table was
    // reopened.
    QCOMPARE(row(2), defaultRow(2));
}

void TestHighScores::nameBoxTakesOnlyWhatTheFileKeeps_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The euro sign is not in Latin-1, so a box that allowed just Latin-1 letters would fail this
    // row.
    QTest::newRow("Western letters and signs of the code page") << QStringLiteral("Zoë Ærø €5 ß")
                                                                << QStringLiteral("Zoë Ærø €5 ß");
    // The space before the refused letters is accepted and ends up last. It must also survive the
    // file, since the name is compared again after a restart.
    QTest::newRow("Cyrillic between Latin") << QStringLiteral("Ivan Иван") << QStringLiteral("Ivan ");
    // The letter is two units in a QString and typeLetters() sends them one by one. Both halves
    // must be refused; "Ann" and "a" then join to "Anna". Half a pair left in the box would make
    // the name longer.
    QTest::newRow("a letter beyond the basic plane") << QStringLiteral("Ann\U0001F600a") << QStringLiteral("Anna");
}

// Typed key by key: what the box refuses is not typed; what it holds is what a restart reads back.
void TestHighScores::nameBoxTakesOnlyWhatTheFileKeeps()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    // The box opens with an offered name in it, which would otherwise be part of the compared
    // text.
    Form2->Edit1->clear();
    typeLetters(Form2->Edit1, typed);
    QCOMPARE(Form2->Edit1->text(), kept);
    QTest::keyClick(Form2->Edit1, Qt::Key_Return);
    QCOMPARE(row(1).at(1), kept);

    // Quit as File > EXIT does: the table still holds the main window.
    Form1->EXITAltF41->trigger();
    QVERIFY(!Form1->isVisible());
    // Destroying the windows and starting again makes the new ones read the file just written. The
    // fixture stays, and with it the results path.
    m_fixture->closeWindows();
    m_fixture->startGame();
    QCOMPARE(row(1).at(1), kept);
}

void TestHighScores::refusedLetterIsToldOncePerEntry()
{
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    auto *told = Form2->findChild<QLabel *>(QStringLiteral("RefusedLetter"));
    QVERIFY(told);
    QVERIFY(told->isHidden());
    // Counts each refusal by the box over both entries. The final count of one shows that the
    // second entry's clean start is not due to a second refusal having gone unnoticed.
    QSignalSpy refused(Form2->Edit1, &QLineEdit::inputRejected);
    QTest::keyClicks(Form2->Edit1, QStringLiteral("Zo"));
    QVERIFY(told->isHidden());
    typeLetters(Form2->Edit1, QStringLiteral("Я"));
    QVERIFY(told->isVisible());
    QCOMPARE(told->text(), QStringLiteral("The results file cannot keep that letter."));
    QTest::keyClick(Form2->Edit1, Qt::Key_Return);
    QVERIFY(told->isHidden());

    // The next entry starts untold.
    Form2->StringGrid1Click();
    // A click changes a cell and its neighbours, so the same click twice restores the solved
    // board. The second one is a new win, reached without playing another game.
    FormsFixture::clickCell(2, 2);
    FormsFixture::clickCell(2, 2);
    Form1->Timer2Timer();
    QVERIFY(told->isHidden());
    QCOMPARE(refused.count(), 1);
}

void TestHighScores::altLetterNeverTypes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The casts matter: QtTest compares the type of each value with the type declared for its
    // column, and a bare Qt::Key or Qt::AltModifier is a different type. Or-ing two modifiers, as
    // in the last row, already gives the flags type.
    QTest::newRow("Alt+X, no command") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Alt+O, a menu's key") << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("logo+X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::MetaModifier);
    QTest::newRow("Alt+Shift+X") << int(Qt::Key_X) << (Qt::AltModifier | Qt::ShiftModifier);
}

// Sent to the box itself, as a key no command took (or one sent again after its command) arrives.
void TestHighScores::altLetterNeverTypes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    Form2->Edit1->setText(QStringLiteral("Zoe"));
    QTest::keyClick(Form2->Edit1, Qt::Key(key), modifiers);
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("Zoe"));
    // A plain X still types, so the modified key was refused for its modifier and not because the
    // box had stopped taking input. setText() left the cursor at the end, which makes "Zoex".
    QTest::keyClick(Form2->Edit1, Qt::Key_X);
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("Zoex"));
}

void TestHighScores::twoWinsInARowMakeTwoEntries()
{
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    Form2->Edit1->setText(QStringLiteral("First"));
    Form2->BitBtn1->click();
    // Leaves the table through the grid's click slot. Until then the main window is locked and
    // board clicks would not reach the game.
    Form2->StringGrid1Click();

    // Break the solved board and solve it again: the count carries on from the first game.
    FormsFixture::clickCell(2, 2);
    FormsFixture::clickCell(2, 2);
    // One beep for each win, so the second solution was recognised as a win of its own.
    QCOMPARE(m_fixture->recorder.beeps, 2);
    Form1->Timer2Timer();
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("First"));
    Form2->Edit1->setText(QStringLiteral("Second"));
    Form2->BitBtn1->click();

    QCOMPARE(row(1), (QStringList { "1", "First", "4", "Beginner", "1736" }));
    // Two more clicks on the same count make six: 10000 / 6 * 100 / 144 = 1157.4, kept as 1157.
    // That is less than 1736, so the second win ranks below the first.
    QCOMPARE(row(2), (QStringList { "2", "Second", "6", "Beginner", "1157" }));
    QCOMPARE(row(3), defaultRow(3));
}

void TestHighScores::nameEntryOffersTheLastNameAfresh()
{
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    QCOMPARE(Form2->Edit1->selectedText(), QStringLiteral("Unknown"));
    // Typed over the selected "Unknown", which it replaces; without the selection the name would
    // have been added to the old text.
    QTest::keyClicks(Form2->Edit1, QStringLiteral("First"));
    QTest::keyClick(Form2->Edit1, Qt::Key_Return);
    Form2->StringGrid1Click();

    FormsFixture::clickCell(2, 2);
    FormsFixture::clickCell(2, 2);
    Form1->Timer2Timer();
    // The last name stays, ready to be kept or typed over; the last winner's typing cannot be undone
    // into it, and the box's undo history does not grow with every win of a long run.
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("First"));
    QCOMPARE(Form2->Edit1->selectedText(), QStringLiteral("First"));
    QVERIFY(!Form2->Edit1->isUndoAvailable());
}

void TestHighScores::badNumberInTheTableStopsTheRanking_data()
{
    QTest::addColumn<int>("badRow");
    QTest::addColumn<int>("badColumn");
    // The column counts within a stored row, where the name is 0, clicks 1, level 2 and score 3.
    // This is one less than the grid's column, which has the rank in front.
    QTest::newRow("score of row 3") << 3 << 3;
    // Row 10 would drop out of the table when a better win comes in, and its clicks do not decide
    // the order. The bad number must stop the ranking all the same.
    QTest::newRow("clicks of row 10") << 10 << 1;
}

void TestHighScores::badNumberInTheTableStopsTheRanking()
{
    QFETCH(int, badRow);
    QFETCH(int, badColumn);
    QList<QStringList> rows;
    for (int number = 1; number <= kTableRows; ++number)
        rows << QStringList { QStringLiteral("P%1").arg(number), "50", "Master", QString::number(100 - number) };
    rows[badRow - 1][badColumn] = QStringLiteral("12x");
    writeFile(m_fixture->resultsPath(), ResultsBytes::file(rows));

    // Loading accepts the bad text as it stands: the one error expected below comes from the
    // ranking after the win.
    m_fixture->startGame();
    QList<QStringList> before;
    for (int number = 1; number <= kTableRows; ++number)
        before << row(number);
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    Form2->BitBtn1->click();

    QCOMPARE(m_fixture->recorder.errors, QStringList { "'12x' is not a valid integer value" });
    // The ranking is all or nothing. No row may have moved or been renumbered by the time the bad
    // number is met, while the win itself waits in the staging row.
    for (int number = 1; number <= kTableRows; ++number)
        QCOMPARE(row(number), before[number - 1]);
    QCOMPARE(row(kStagingRow), (QStringList { "", "Unknown", "4", "Beginner", "1736" }));
    QVERIFY(inViewingMode());
}

void TestHighScores::clearResultsWaitsForTheCloseToReachTheFile()
{
    QList<QStringList> rows { { "Kept", "7", "Master", "123" } };
    const QByteArray stored = ResultsBytes::file(rows);
    writeFile(m_fixture->resultsPath(), stored);
    m_fixture->startGame();
    QCOMPARE(row(1), (QStringList { "1", "Kept", "7", "Master", "123" }));

    Form1->ClearResults1->trigger();
    QCOMPARE(row(1), defaultRow(1));
    QVERIFY(!Form2->isVisible());
    QVERIFY(inViewingMode());
    // Clearing changes the table on the screen and leaves the file byte for byte as it was. The
    // close below then writes a table without the old entry, which must not come back from the
    // file during the save.
    QCOMPARE(readFile(m_fixture->resultsPath()), stored);

    QVERIFY(Form1->close());
    QCOMPARE(readFile(m_fixture->resultsPath()), ResultsBytes::file({}));
}

void TestHighScores::closingWritesTheTableAndARestartReadsIt()
{
    m_fixture->startGame();
    QVERIFY(!QFile::exists(m_fixture->resultsPath()));
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    // The box and the grid take all 250 letters, but the file keeps 200 of a name. The shorter
    // form appears in the grid after the restart.
    Form2->Edit1->setText(QString(250, u'n'));
    Form2->BitBtn1->click();
    QCOMPARE(row(1)[1].size(), 250);
    // The table is still up, so the main window is locked: File > EXIT is the way out.
    Form1->EXITAltF41->trigger();
    QVERIFY(!Form1->isVisible());

    QList<QStringList> expected { { QString(200, u'n'), "4", "Beginner", "1736" } };
    QCOMPARE(readFile(m_fixture->resultsPath()), ResultsBytes::file(expected));

    m_fixture->closeWindows();
    m_fixture->startGame();
    QCOMPARE(row(1), (QStringList { "1", QString(200, u'n'), "4", "Beginner", "1736" }));
    QCOMPARE(row(2), defaultRow(2));
}

void TestHighScores::anotherCopysWinIsKeptAtTheClose()
{
    m_fixture->startGame();
    // Saved after this copy read its table, so this copy knows nothing of the win until its own
    // save, which has to combine the file's rows with its own.
    anotherCopyWins(m_fixture->resultsPath(), QStringLiteral("Other"));
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    Form2->Edit1->setText(QStringLiteral("Mine"));
    Form2->BitBtn1->click();
    QCOMPARE(row(1), (QStringList { "1", "Mine", "4", "Beginner", "1736" }));
    Form1->EXITAltF41->trigger();
    QVERIFY(!Form1->isVisible());

    // The other copy saved first, so its win stays above this one's equal score.
    QList<QStringList> expected { { "Other", "4", "Beginner", "1736" }, { "Mine", "4", "Beginner", "1736" } };
    QCOMPARE(readFile(m_fixture->resultsPath()), ResultsBytes::file(expected));
    // The save also updates the grid: "Mine" was first on the screen before the exit and is second
    // after it.
    QCOMPARE(row(1), (QStringList { "1", "Other", "4", "Beginner", "1736" }));
    QCOMPARE(row(2), (QStringList { "2", "Mine", "4", "Beginner", "1736" }));
}

void TestHighScores::clearResultsDropsOnlyWhatThisCopyShowed()
{
    writeFile(m_fixture->resultsPath(), ResultsBytes::file({ { "Kept", "7", "Master", "123" } }));
    m_fixture->startGame();
    // The order matters: "Kept" was read at the start and is on this copy's screen, "Other"
    // arrives in the file afterwards. Clearing may therefore remove the first and not the second.
    anotherCopyWins(m_fixture->resultsPath(), QStringLiteral("Other"));
    Form1->ClearResults1->trigger();
    QVERIFY(Form1->close());

    // The player emptied the table on the screen; the other copy's win was never on it, and stays.
    QCOMPARE(readFile(m_fixture->resultsPath()), ResultsBytes::file({ { "Other", "4", "Beginner", "1736" } }));
}

void TestHighScores::shortFileKeepsItsFirstRowsAndReportsTheError()
{
    QList<QStringList> rows;
    for (int number = 1; number <= kTableRows; ++number)
        rows << QStringList { QStringLiteral("P%1").arg(number), "50", "Master", "10" };
    // Two full rows and one record of the third.
    writeFile(m_fixture->resultsPath(), ResultsBytes::file(rows).left(9 * kRecordSize));

    m_fixture->startGame();
    QCOMPARE(m_fixture->recorder.errors, QStringList { "Read beyond end of file" });
    // The system had no complaint about a file that ends early: the detail names the file alone.
    QCOMPARE(m_fixture->recorder.errorDetails, QStringList { m_fixture->resultsPath() });
    QCOMPARE(row(1), (QStringList { "1", "P1", "50", "Master", "10" }));
    QCOMPARE(row(2), (QStringList { "2", "P2", "50", "Master", "10" }));
    for (int number = 3; number <= kTableRows; ++number)
        QCOMPARE(row(number), defaultRow(number));
    // The game goes on as usual.
    QVERIFY(Form1->isEnabled());
    Form1->Newgame1->trigger();
    FormsFixture::clickCell(1, 1);
    QCOMPARE(Form1->game().clickCount(), 1);
}

void TestHighScores::failedSaveOnCloseLetsThePlayerChoose_data()
{
    // One choice is used for each failure box, so the number of attempts equals the number of
    // choices: retry followed by stay open means two failed saves.
    QTest::addColumn<QList<SaveFailureChoice>>("choices");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("attempts");
    QTest::newRow("quit without saving") << QList<SaveFailureChoice> { SaveFailureChoice::QuitWithoutSaving } << true << 1;
    QTest::newRow("stay open") << QList<SaveFailureChoice> { SaveFailureChoice::StayOpen } << false << 1;
    QTest::newRow("retry, then stay")
        << QList<SaveFailureChoice> { SaveFailureChoice::Retry, SaveFailureChoice::StayOpen } << false << 2;
}

void TestHighScores::failedSaveOnCloseLetsThePlayerChoose()
{
    QFETCH(QList<SaveFailureChoice>, choices);
    QFETCH(bool, closed);
    QFETCH(int, attempts);
    m_fixture->startGame();
    // Root may write anywhere; a directory where the file belongs stops the save all the same.
    QVERIFY(QDir().mkdir(m_fixture->resultsPath()));
    m_fixture->recorder.saveFailureChoices = choices;

    QCOMPARE(Form1->close(), closed);
    QCOMPARE(Form1->isVisible(), !closed);
    QCOMPARE(m_fixture->recorder.saveFailures.size(), attempts);
    QCOMPARE(m_fixture->recorder.saveFailures.first(), QStringLiteral("File access denied"));
    QCOMPARE(m_fixture->recorder.saveFailureDetails.first(), m_fixture->resultsPath() + ": Is a directory");
    // A failed save must leave what it found at the path in place.
    QVERIFY(QFileInfo(m_fixture->resultsPath()).isDir());

    if (!closed) {
        // Once the way is clear, the next close saves.
        QVERIFY(QDir().rmdir(m_fixture->resultsPath()));
        QVERIFY(Form1->close());
        // The size of a complete file shows that the directory was replaced by a full table, not
        // by a partial one.
        QCOMPARE(readFile(m_fixture->resultsPath()).size(), kRecordCount * kRecordSize);
    }
}

// Supplies main() with a QApplication, which widgets need. The .moc file is included below because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestHighScores)
#include "tst_highscores.moc"
