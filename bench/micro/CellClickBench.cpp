// One click on a Grand Master board, as the player makes it: a mouse press and release delivered to
// the main window through Qt's window-system entry, the game's handling, then the repainted cells;
// and, to see where the time goes, the handling alone and the board's repaint alone.
#include "Application.h"
#include "Fonts.h"
#include "Forms.h"
#include "controls/Picture.h"
#include "Unit1.h"
#include "Unit4.h"

#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The middle cell: a second click undoes the first, so the board never reaches its win (which would
// disable the window and swallow the clicks that follow).
constexpr int kClickedRow = Game::MaxBoardSize / 2 + 1;
constexpr int kClickedColumn = kClickedRow;

Picture *clickedCell()
{
    return Form1->cellControl(kClickedRow, kClickedColumn);
}

// Press and release enter through the window, as the window system's events do, and the event loop
// then turns once: that turn paints the dirty cells and hands the frame to the window system.
void clickThroughWindow()
{
    Picture *cell = clickedCell();
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, cell->mapTo(Form1, cell->rect().center()));
    // Should a later Qt leave the update for a later frame, paint it now all the same.
    QCoreApplication::sendPostedEvents(Form1, QEvent::UpdateRequest);
}

// Press and release handed straight to the cell: the game's handling without any painting.
void clickCellDirectly()
{
    Picture *cell = clickedCell();
    const QPointF local = cell->rect().center();
    const QPointF global = cell->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &release);
}

} // namespace

class CellClickBench : public QObject
{
    Q_OBJECT

private slots:
    // The windows as a player finds them after choosing Grand Master and starting a game.
    void initTestCase()
    {
        // Closing the game saves the results file into the working directory: keep it out of the caller's.
        QVERIFY(m_workDir.isValid());
        QDir::setCurrent(m_workDir.path());
        installFontSubstitutes();
        createForms();
        Form1->show();
        QTRY_VERIFY(zastavka->isVisible());
        QTest::mouseClick(zastavka->Image1, Qt::LeftButton);
        Form1->GrandMaster1Click();
        Form1->Newgame1Click();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QVERIFY(Form1->isEnabled());
        QVERIFY(clickedCell()->isVisible());
        QCOMPARE(Form1->game().rowCount(), int(Game::MaxBoardSize));

        Game afterClick = Form1->game();
        afterClick.applyMove(kClickedRow, kClickedColumn);
        QVERIFY2(!Form1->game().winTest() && !afterClick.winTest(),
                 "the clicked cell would win the board; the benchmark needs another cell");
    }

    void cleanupTestCase()
    {
        destroyForms();
    }

    void clickHandledAndPainted()
    {
        QBENCHMARK {
            clickThroughWindow();
        }
    }

    void clickWithWholeBoardRepaint()
    {
        QBENCHMARK {
            clickThroughWindow();
            Form1->centralWidget()->repaint();
        }
    }

    void clickHandlingOnly()
    {
        QBENCHMARK {
            clickCellDirectly();
        }
        QCoreApplication::processEvents();
    }

    void boardRepaintOnly()
    {
        QBENCHMARK {
            Form1->centralWidget()->repaint();
        }
    }

private:
    QTemporaryDir m_workDir;
};

int main(int argc, char **argv)
{
    // Headless unless told otherwise, as the test suite runs; and the game's own application class.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    CellClickBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "CellClickBench.moc"
