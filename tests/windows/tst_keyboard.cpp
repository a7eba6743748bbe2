/*
 * Plays the board by key and through Qt's accessibility interfaces, and checks focus, focus frame,
 * click count and the texts a screen reader gets. For each test or data row, init builds a new
 * fixture, starts the game and waits for Form1 to be active, because key presses follow the
 * application's focus. Tests that play by key go through startKeyboardGame, which leaves the focus
 * on cell (1, 1), and from there press sends each key to whichever widget the last one left
 * focused. The other tests start a game from the menu action and query the widgets directly.
 */
#include "FormsFixture.h"

#include "Forms.h"
#include "controls/Picture.h"
#include "controls/StringGrid.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// Reads the focus anew on each call, so a run of arrows walks from cell to cell; with nothing
// focused, the key goes to Form1.
void press(Qt::Key key)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : Form1;
    QTest::keyClick(target, key);
}

// Without an interface the result is a null QString, which equals an expected empty text, so check
// the name of the same object as well.
QString accessibleText(QObject *object, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(which) : QString();
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyboardGameWinsLikeTheMouse();
    void arrowsStayOnTheShownBoard_data();
    void arrowsStayOnTheShownBoard();
    void noBoardNoFocus();
    void mouseClickTakesTheFrameAway();
    void cellsTellWhereTheyAreAndWhatTheyHold();
    void pressingACellThroughAccessibilityClicksIt();
    void counterAndTableAreReadable();

private:
    void startKeyboardGame(QAction *level);
    // Held by pointer so that every test gets its own windows: built in init, destroyed in
    // cleanup.
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestKeyboard::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    m_fixture->startGame();
    // Activation arrives through the event loop, and QApplication::focusWidget() is null until a
    // window is active, hence the retrying compare.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
}

void TestKeyboard::cleanup()
{
    m_fixture.reset();
}

// The first Down moves nothing: it puts the focus on (1, 1), where the callers start counting
// their steps. A failed check returns from this helper alone, not from the calling test.
void TestKeyboard::startKeyboardGame(QAction *level)
{
    level->trigger();
    QTest::keyClick(Form1, Qt::Key_F2);
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(FormsFixture::cell(1, 1)));
}

// A click flips the cell and its neighbours above, below and beside it. From o.o/.o./o.o, the four
// clicks flip each edge cell once, each corner twice and the centre four times, which leaves nine
// balls.
void TestKeyboard::keyboardGameWinsLikeTheMouse()
{
    startKeyboardGame(Form1->Novice1);
    // The middle of each edge: (1,2), (2,1), (2,3), (3,2).
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    // Down goes to (2, 2), Left to (2, 1); later two Rights cross the centre to (2, 3), and Down,
    // Left end on (3, 2). Space, Return and Enter each get a turn as the clicking key.
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Enter);
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    // Eight arrow presses have gone by with three clicks, so moving must not count.
    QCOMPARE(Form1->Label1->text(), QStringLiteral("Number of clicks :3          "));
    press(Qt::Key_Space);

    QVERIFY(Form1->game().winTest());
    QCOMPARE(Form1->game().clickCount(), 4);
    QCOMPARE(Form1->Label1->text(), QStringLiteral("Number of clicks :4          "));
    QCOMPARE(m_fixture->recorder.beeps, 1);
    QVERIFY(!Form1->isEnabled());
    QVERIFY(Form1->Timer2->isActive());

    // The disabled window takes no keys either.
    QTest::keyClick(FormsFixture::cell(3, 2), Qt::Key_Space);
    QCOMPARE(Form1->game().clickCount(), 4);
}

void TestKeyboard::arrowsStayOnTheShownBoard_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QPoint>("cell");   // x = column, y = row
    QTest::newRow("up and left from the corner") << QList<Qt::Key> { Qt::Key_Up, Qt::Key_Left } << QPoint(1, 1);
    // The board is 4 by 4: from column 1 three Rights reach column 4 and the other two must stay
    // there, with no wrap to column 1 or the next row.
    QTest::newRow("right past the edge") << QList<Qt::Key>(5, Qt::Key_Right) << QPoint(4, 1);
    QTest::newRow("down past the edge") << QList<Qt::Key>(6, Qt::Key_Down) << QPoint(1, 4);
}

void TestKeyboard::arrowsStayOnTheShownBoard()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QPoint, cell);
    startKeyboardGame(Form1->Advanced1);
    for (Qt::Key key : keys)
        press(key);
    // The point holds the column in x, while cell() takes the row first, so y is passed before x.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(FormsFixture::cell(cell.y(), cell.x())));
    QCOMPARE(Form1->game().clickCount(), 0);
}

void TestKeyboard::noBoardNoFocus()
{
    QTest::keyClick(Form1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), nullptr);
    Form1->Newgame1->trigger();
    Form1->GrandMaster1->trigger();   // hides the board again
    QTest::keyClick(Form1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QCOMPARE(Form1->game().clickCount(), 0);
}

void TestKeyboard::mouseClickTakesTheFrameAway()
{
    startKeyboardGame(Form1->Novice1);
    press(Qt::Key_Right);
    Picture *framed = FormsFixture::cell(1, 2);
    // Makes sure the frame was there, or its absence after the mouse click would prove nothing.
    QVERIFY(framed->showsFocusFrame());

    // The click lands on (3, 3), but the keyboard focus stays on (1, 2) without its frame, which
    // is where the next arrow shows it.
    FormsFixture::clickCell(3, 3);
    QCOMPARE(Form1->game().clickCount(), 1);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            QVERIFY2(!FormsFixture::cell(r, c)->showsFocusFrame(), qPrintable(QStringLiteral("(%1, %2)").arg(r).arg(c)));
    // Space clicks no cell framed before the mouse took over.
    press(Qt::Key_Space);
    QCOMPARE(Form1->game().clickCount(), 1);

    // The next arrow frames the cell that has the focus, and moves nothing yet.
    press(Qt::Key_Down);
    QVERIFY(framed->showsFocusFrame());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(framed));
}

void TestKeyboard::cellsTellWhereTheyAreAndWhatTheyHold()
{
    Form1->Newgame1->trigger();
    Picture *corner = FormsFixture::cell(1, 1);
    Picture *edge = FormsFixture::cell(1, 2);
    QCOMPARE(accessibleText(corner, QAccessible::Name), QStringLiteral("Row 1, column 1: ball"));
    QCOMPARE(accessibleText(edge, QAccessible::Name), QStringLiteral("Row 1, column 2: empty"));
    // Heard at every step across the board: the name alone, no description repeating it.
    QCOMPARE(accessibleText(edge, QAccessible::Description), QString());

    // Flips (1, 1), (1, 2) and (2, 1), so the names of the two unclicked neighbours have to change
    // too.
    FormsFixture::clickCell(1, 1);
    QCOMPARE(accessibleText(corner, QAccessible::Name), QStringLiteral("Row 1, column 1: empty"));
    QCOMPARE(accessibleText(edge, QAccessible::Name), QStringLiteral("Row 1, column 2: ball"));
    QCOMPARE(accessibleText(FormsFixture::cell(2, 1), QAccessible::Name), QStringLiteral("Row 2, column 1: ball"));
    QCOMPARE(accessibleText(edge, QAccessible::Description), QString());
}

void TestKeyboard::pressingACellThroughAccessibilityClicksIt()
{
    Form1->Newgame1->trigger();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(FormsFixture::cell(2, 2));
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(Form1->game().clickCount(), 1);
    QCOMPARE(accessibleText(FormsFixture::cell(2, 2), QAccessible::Name), QStringLiteral("Row 2, column 2: empty"));

    // The action interface obtained while the window was enabled is used again, and the press must
    // now leave the count at 1.
    Form1->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(Form1->game().clickCount(), 1);
}

void TestKeyboard::counterAndTableAreReadable()
{
    Form1->Newgame1->trigger();
    FormsFixture::clickCell(3, 3);
    QAccessibleInterface *counter = QAccessible::queryAccessibleInterface(Form1->Label1);
    QVERIFY(counter);
    // A screen reader reads the counter as it stands.
    QCOMPARE(counter->text(QAccessible::Name).trimmed(), QStringLiteral("Number of clicks :1"));

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(Form2->StringGrid1);
    QVERIFY(table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("High scores"));
    // Rows and columns count from 0 and row 0 is the first score, so cellAt(1, 1) is the name in
    // the second score row.
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    // The header row is read as the column headers, not as a row of the table.
    QCOMPARE(cells->cellAt(0, 1)->tableCellInterface()->columnHeaderCells().constFirst()->text(QAccessible::Name),
             QStringLiteral("NAME"));
    QCOMPARE(cells->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("Unknown"));
    QCOMPARE(cells->cellAt(1, 4)->text(QAccessible::Name), QStringLiteral("0"));
}

// The Q_OBJECT class is defined in a source file, so moc's output has to be included after it.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
