/*
 * Checks the main window from the outside: its geometry, menus, shortcuts, board layout, click
 * counter and its behaviour while disabled. Each test gets a new fixture from init and calls
 * startGame itself; most then trigger menu actions or click cells, and compare the widgets with
 * the state in Form1->game(). Choosing a level sets the board size and hides the cells, and a new
 * game is what shows them again, so tests that need a board trigger the level first and Newgame1
 * after it. Sounds are counted by the fixture's recorder, which lets a test tell a winning click
 * from an ordinary one.
 */
#include "FormsFixture.h"

#include "Forms.h"
#include "controls/Picture.h"
#include "Unit1.h"
#include "Unit4.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <memory>

namespace {

// Separators come out as "-", so one list comparison covers the items, their order and the lines
// between them.
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Scans the whole cell table and not just the current board, so a cell left over from a larger
// level is counted. isHidden() looks at the cell's own state, whether or not its window is on
// screen.
int shownCells()
{
    int shown = 0;
    for (int r = 1; r <= TForm1::CellTableSize; ++r)
        for (int c = 1; c <= TForm1::CellTableSize; ++c)
            shown += !Form1->cellControl(r, c)->isHidden();
    return shown;
}

// The ten trailing spaces belong to the label's text and are compared with it; counterAfter(4)
// gives "Number of clicks :4" and the spaces.
QString counterAfter(int clicks)
{
    return QStringLiteral("Number of clicks :%1          ").arg(clicks);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowHasItsTitleSizeAndPlace();
    void menusHoldTheirItemsInOrder();
    void menuItemsCarryTheirShortcuts_data();
    void menuItemsCarryTheirShortcuts();
    void menusOpenFromTheKeyboard_data();
    void menusOpenFromTheKeyboard();
    void menuBarWithTheKeyboardHighlightsItsTitle();
    void onlyTheMenuShowsBeforeTheFirstGame();
    void levelItemCarriesTheOnlyCheckMark_data();
    void levelItemCarriesTheOnlyCheckMark();
    void levelChangeHidesTheBoardAndKeepsTheGame();
    void newGamePlacesTheBoard_data();
    void newGamePlacesTheBoard();
    void smallerBoardHidesTheRestOfTheCells();
    void clickFlipsPicturesAndCounts();
    void newGameKeepsTheCounterText();
    void winningClickBeepsAndDisablesTheWindow();
    void disabledWindowIgnoresClicks();
    void disabledWindowKeepsItsLook();
    void shortcutsStartAGame();
    void exitClosesTheWindow();

private:
    // Owns the windows behind Form1, so Form1 may be used from init until cleanup resets this.
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestMainWindow::init()
{
    m_fixture = std::make_unique<FormsFixture>();
}

void TestMainWindow::cleanup()
{
    // Destroys the old windows before the next init builds new ones; assigning there alone would
    // build the new fixture while the old one still existed.
    m_fixture.reset();
}

void TestMainWindow::windowHasItsTitleSizeAndPlace()
{
    m_fixture->startGame();
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Kelvane"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Kelvane"));
    // Wayland compositors find the desktop entry, and with it the icon, by this name.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.kelvane"));
    // Position and size include the window frame, not just the client area.
    QCOMPARE(Form1->frameGeometry(), QRect(204, 126, 585, 420));
    QVERIFY(!Form1->windowIcon().isNull());
    // Positions on the board count from the area below the menu bar.
    QCOMPARE(Form1->centralWidget()->mapTo(Form1, QPoint(0, 0)).y(), Form1->menuBar()->height());
    QCOMPARE(Form1->centralWidget()->palette().color(QPalette::Window), QColor(Qt::black));
}

void TestMainWindow::menusHoldTheirItemsInOrder()
{
    m_fixture->startGame();
    const QList<QAction *> menus = Form1->menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->text(), QStringLiteral("File"));
    // The parentheses keep the commas of the braced list from splitting the macro's arguments.
    QCOMPARE(menuTexts(menus[0]->menu()),
             (QStringList { "New game...", "-", "High scores...", "-", "EXIT" }));
    QCOMPARE(menus[1]->text(), QStringLiteral("Options"));
    QCOMPARE(menuTexts(menus[1]->menu()), (QStringList { "You current skill...", "-", "Clear Results" }));
    QCOMPARE(menuTexts(Form1->Youcurrentskill1),
             (QStringList { "Beginner", "Advanced", "Professional", "Master", "Grand Master" }));
    QCOMPARE(menus[2]->text(), QStringLiteral("Help"));
    QCOMPARE(menuTexts(menus[2]->menu()), (QStringList { "Rules", "-", "ABOUT GAME" }));
}

// Data functions run before init has built any window, so the rows carry object names for
// findChild to look up and not the actions themselves.
void TestMainWindow::menuItemsCarryTheirShortcuts_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("New game") << "Newgame1" << QKeySequence(Qt::Key_F2);
    QTest::newRow("High scores") << "Highscores1" << QKeySequence(Qt::Key_F3);
    QTest::newRow("EXIT") << "EXITAltF41" << QKeySequence(Qt::ALT | Qt::Key_F4);
    // An empty key sequence states that the item has no shortcut.
    QTest::newRow("Clear Results") << "ClearResults1" << QKeySequence();
    QTest::newRow("Rules") << "Rules1" << QKeySequence();
    QTest::newRow("ABOUT GAME") << "ABOUT1" << QKeySequence();
}

void TestMainWindow::menuItemsCarryTheirShortcuts()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, shortcut);
    m_fixture->startGame();
    const QAction *action = Form1->findChild<QAction *>(item);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), shortcut);
}

void TestMainWindow::menusOpenFromTheKeyboard_data()
{
    // Keys are sent in order, and the menu number is the title's index in the bar: 0 File, 1
    // Options, 2 Help.
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("menu");   // the one open afterwards, -1 for none
    const QKeyCombination f10(Qt::Key_F10);
    const QKeyCombination altF(Qt::AltModifier, Qt::Key_F);
    const QKeyCombination altO(Qt::AltModifier, Qt::Key_O);
    const QKeyCombination altH(Qt::AltModifier, Qt::Key_H);
    QTest::newRow("F10") << QList { f10 } << 0;
    QTest::newRow("Alt+F") << QList { altF } << 0;
    QTest::newRow("Alt+O") << QList { altO } << 1;
    QTest::newRow("Alt+H") << QList { altH } << 2;
    QTest::newRow("Alt+O while File is open") << QList { f10, altO } << 1;
    QTest::newRow("Alt+H while Options is open") << QList { altO, altH } << 2;
    QTest::newRow("Alt+X opens nothing") << QList { QKeyCombination(Qt::AltModifier, Qt::Key_X) } << -1;
    QTest::newRow("F as a letter opens nothing") << QList { QKeyCombination(Qt::Key_F) } << -1;
}

void TestMainWindow::menusOpenFromTheKeyboard()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, menu);
    m_fixture->startGame();
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    const QList<QAction *> menus = Form1->menuBar()->actions();
    for (const QKeyCombination &key : keys) {
        // An open menu is a popup that takes the keyboard, so the second key of a row such as F10,
        // Alt+O goes to it and not to the main window.
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : Form1;
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
    // Looks at all the menus, so opening Options from File must also have closed File.
    for (int index = 0; index < menus.size(); ++index)
        QCOMPARE(menus[index]->menu()->isVisible(), index == menu);
    if (menu >= 0)
        QCOMPARE(Form1->menuBar()->activeAction(), menus[menu]);
    // The titles are drawn as always: no letter is marked for the keys.
    QCOMPARE(menus[0]->text(), QStringLiteral("File"));
    // Closed before the last check, which needs to start with no menu showing. Rows that open
    // nothing have no popup here.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();

    // Locked, the window opens no menu from the keyboard, as with the mouse.
    Form1->setEnabled(false);
    QTest::keyClick(Form1, Qt::Key_F10);
    QVERIFY(!menus[0]->menu()->isVisible());
}

void TestMainWindow::menuBarWithTheKeyboardHighlightsItsTitle()
{
    m_fixture->startGame();
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    QMenuBar *bar = Form1->menuBar();
    const QRect file = bar->actionGeometry(bar->actions().constFirst());
    // Taken before any key, as the look to compare with. All three grabs use the same rectangle,
    // so the images can be compared pixel by pixel.
    const QImage plain = bar->grab(file).toImage();

    // Alt alone hands the bar the keyboard, on its first title.
    QTest::keyClick(Form1, Qt::Key_Alt);
    // The focus may arrive a little after the key, so the check retries; the second grab must wait
    // for it to show the highlight.
    QTRY_VERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction(), bar->actions().constFirst());
    const QImage withKeyboard = bar->grab(file).toImage();
    QVERIFY(withKeyboard != plain);

    // Drawn as while its menu is open.
    QTest::keyClick(bar, Qt::Key_Down);
    QTRY_VERIFY(bar->actions().constFirst()->menu()->isVisible());
    QCOMPARE(bar->grab(file).toImage(), withKeyboard);
    QApplication::activePopupWidget()->close();
}

void TestMainWindow::onlyTheMenuShowsBeforeTheFirstGame()
{
    m_fixture->startGame();
    QVERIFY(Form1->Image1->isHidden());
    QVERIFY(Form1->Label1->isHidden());
    QVERIFY(Form1->Image2->isHidden());
    QVERIFY(Form1->Image3->isHidden());
    QCOMPARE(shownCells(), 0);
    QVERIFY(Form1->Novice1->isChecked());
    // Before the first click the text has two spaces and no number, unlike what counterAfter()
    // builds.
    QCOMPARE(Form1->Label1->text(), QStringLiteral("Number of clicks :  "));
}

void TestMainWindow::levelItemCarriesTheOnlyCheckMark_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("boardSize");
    QTest::newRow("Beginner") << "Novice1" << 3;
    QTest::newRow("Advanced") << "Advanced1" << 4;
    QTest::newRow("Professional") << "Professional1" << 5;
    QTest::newRow("Master") << "Master1" << 6;
    QTest::newRow("Grand Master") << "GrandMaster1" << 7;
}

void TestMainWindow::levelItemCarriesTheOnlyCheckMark()
{
    QFETCH(QString, item);
    QFETCH(int, boardSize);
    m_fixture->startGame();
    // Choose another level first, so the check mark has to move.
    Form1->GrandMaster1->trigger();
    // With two levels chosen in turn, the Grand Master row also starts from a different level.
    Form1->Advanced1->trigger();
    QAction *chosen = Form1->findChild<QAction *>(item);
    chosen->trigger();
    chosen->trigger();   // choosing the checked level again keeps its mark
    // Walks every item of the submenu, which catches a second check mark as well as a missing one.
    for (QAction *level : Form1->Youcurrentskill1->actions())
        QCOMPARE(level->isChecked(), level == chosen);
    // The size follows the level at once, with no new game started.
    QCOMPARE(Form1->game().rowCount(), boardSize);
    QCOMPARE(Form1->game().colCount(), boardSize);
}

void TestMainWindow::levelChangeHidesTheBoardAndKeepsTheGame()
{
    m_fixture->startGame();
    Form1->Newgame1->trigger();
    // Turns the centre from ball to empty, a trace of the old game that the checks below can look
    // for after the level change.
    FormsFixture::clickCell(2, 2);
    Form1->Master1->trigger();
    QCOMPARE(shownCells(), 0);
    QVERIFY(Form1->Image1->isVisible());
    QVERIFY(Form1->Label1->isVisible());
    QCOMPARE(Form1->game().clickCount(), 1);
    QCOMPARE(Form1->Label1->text(), counterAfter(1));
    QCOMPARE(Form1->game().cell(2, 2), std::uint8_t(Game::Empty));
}

void TestMainWindow::newGamePlacesTheBoard_data()
{
    QTest::addColumn<QString>("item");
    // Holds the first pixel and the one just past the last. Cells are 45 wide and start 50 apart,
    // so n of them span 50n - 5: for Beginner 145, from 227 to 372.
    QTest::addColumn<QRect>("span");
    QTest::newRow("Beginner") << "Novice1" << QRect(QPoint(227, 90), QPoint(372, 235));
    QTest::newRow("Advanced") << "Advanced1" << QRect(QPoint(257, 70), QPoint(452, 265));
    QTest::newRow("Professional") << "Professional1" << QRect(QPoint(267, 50), QPoint(512, 295));
    QTest::newRow("Master") << "Master1" << QRect(QPoint(250, 25), QPoint(545, 320));
    QTest::newRow("Grand Master") << "GrandMaster1" << QRect(QPoint(210, 10), QPoint(555, 355));
}

void TestMainWindow::newGamePlacesTheBoard()
{
    QFETCH(QString, item);
    QFETCH(QRect, span);
    m_fixture->startGame();
    Form1->findChild<QAction *>(item)->trigger();
    Form1->Newgame1->trigger();

    const int n = Form1->game().rowCount();
    QCOMPARE(shownCells(), n * n);
    QRect board;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            const Picture *cell = FormsFixture::cell(r, c);
            QCOMPARE(cell->size(), QSize(45, 45));
            // On the Beginner board, cell (2, 3) belongs at (227 + 100, 90 + 50), that is (327,
            // 140).
            QCOMPARE(cell->pos(), span.topLeft() + QPoint((c - 1) * 50, (r - 1) * 50));
            // The picture shown has to agree with the game's own state, cell by cell.
            QCOMPARE(FormsFixture::showsBall(cell), Form1->game().cell(r, c) == Game::Ball);
            // Starts from a null rectangle, which adds nothing to a union, and grows to the bounds
            // of all the cells.
            board |= cell->geometry();
        }
    }
    // Rects are inclusive of their last pixel: a board spanning x 227 to 372 ends on 371.
    QCOMPARE(board, QRect(span.topLeft(), span.size() - QSize(1, 1)));
    QVERIFY(Form1->Image1->isVisible());
    QCOMPARE(Form1->Image1->geometry(), QRect(0, 16, 196, 317));
    QVERIFY(Form1->Label1->isVisible());
    QCOMPARE(Form1->Label1->pos(), QPoint(8, 344));
}

void TestMainWindow::smallerBoardHidesTheRestOfTheCells()
{
    m_fixture->startGame();
    Form1->GrandMaster1->trigger();
    Form1->Newgame1->trigger();
    QCOMPARE(shownCells(), 49);
    Form1->Novice1->trigger();
    Form1->Newgame1->trigger();
    // Of the 49 cells shown before, 40 have to be hidden again.
    QCOMPARE(shownCells(), 9);
    // The count alone would accept any nine cells; this pins them to the top left corner, where
    // rows and columns 1 to 3 lie.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            QVERIFY(FormsFixture::cell(r, c)->isVisible());
}

void TestMainWindow::clickFlipsPicturesAndCounts()
{
    m_fixture->startGame();
    Form1->Newgame1->trigger();
    // The corner flips itself and its two neighbours on the board: o.o/.o./o.o becomes .oo/oo./o.o
    FormsFixture::clickCell(1, 1);
    // Rows and columns of this picture count from 0 and those of the board from 1, hence the minus
    // one in the lookup.
    const char *expected[3] = { ".oo", "oo.", "o.o" };
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(FormsFixture::showsBall(FormsFixture::cell(r, c)), expected[r - 1][c - 1] == 'o');
    QCOMPARE(Form1->Label1->text(), counterAfter(1));
    // Six clicks on one cell cancel out in pairs, and neither of the two positions they alternate
    // between is solved, so the counter reaches 7 without a win or a beep.
    for (int i = 2; i <= 7; ++i)
        FormsFixture::clickCell(3, 2);
    QCOMPARE(Form1->Label1->text(), counterAfter(7));
    QCOMPARE(Form1->game().clickCount(), 7);
    QCOMPARE(m_fixture->recorder.beeps, 0);
}

void TestMainWindow::newGameKeepsTheCounterText()
{
    m_fixture->startGame();
    Form1->Newgame1->trigger();
    FormsFixture::clickCell(1, 2);
    FormsFixture::clickCell(1, 2);
    // Resets the game's count to 0 while the label goes on showing 2; the next click writes 1 over
    // it.
    Form1->Newgame1->trigger();
    QCOMPARE(Form1->game().clickCount(), 0);
    QCOMPARE(Form1->Label1->text(), counterAfter(2));
    FormsFixture::clickCell(1, 2);
    QCOMPARE(Form1->Label1->text(), counterAfter(1));
}

void TestMainWindow::winningClickBeepsAndDisablesTheWindow()
{
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    QVERIFY(Form1->game().winTest());
    QCOMPARE(m_fixture->recorder.beeps, 1);
    QVERIFY(!Form1->isEnabled());
    QVERIFY(Form1->Timer2->isActive());
    QCOMPARE(Form1->Timer2->interval(), 3000);
    QCOMPARE(Form1->Label1->text(), counterAfter(4));
    // A solved board is one with a ball in every cell, so the pictures must show nine.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            QVERIFY(FormsFixture::showsBall(FormsFixture::cell(r, c)));
}

void TestMainWindow::disabledWindowIgnoresClicks()
{
    m_fixture->startGame();
    FormsFixture::winBeginnerGame();
    QVERIFY(!Form1->isEnabled());
    // Either click, if it were taken, would empty some cells of the solved board, so both the
    // count of 4 and winTest() would give it away.
    FormsFixture::clickCell(2, 2);
    FormsFixture::clickCell(1, 1);
    QCOMPARE(Form1->game().clickCount(), 4);
    QVERIFY(Form1->game().winTest());
    QCOMPARE(Form1->Label1->text(), counterAfter(4));
    QCOMPARE(m_fixture->recorder.beeps, 1);
}

void TestMainWindow::disabledWindowKeepsItsLook()
{
    m_fixture->startGame();
    Form1->Newgame1->trigger();
    // Puts a changed board and a counter on the screen, so the two images have something to differ
    // in.
    FormsFixture::clickCell(1, 1);
    const QImage enabledLook = Form1->centralWidget()->grab().toImage();
    Form1->setEnabled(false);
    const QImage disabledLook = Form1->centralWidget()->grab().toImage();
    // Qt styles usually draw disabled widgets greyed; here the whole central area must stay the
    // same to the pixel.
    QCOMPARE(disabledLook, enabledLook);
}

void TestMainWindow::shortcutsStartAGame()
{
    m_fixture->startGame();
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    QTest::keyClick(Form1, Qt::Key_F2);
    QCOMPARE(shownCells(), 9);
    // While the title picture is up the window is disabled, and so are its shortcuts.
    Form1->GrandMaster1->trigger();
    // The level change has just hidden the board, so a shortcut that still worked would show 49
    // cells and not 0.
    Form1->setEnabled(false);
    QTest::keyClick(Form1, Qt::Key_F2);
    QCOMPARE(shownCells(), 0);
}

void TestMainWindow::exitClosesTheWindow()
{
    m_fixture->startGame();
    Form1->EXITAltF41->trigger();
    // The window is closed but not deleted, since the fixture still holds it and Form1 can be
    // asked about it.
    QVERIFY(!Form1->isVisible());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
