// What a screen reader hears of the board's focus when a command opens another window: the menu
// bar gives the keyboard back to the cell just before the chosen item's command runs, and locking
// the main window takes it from the cell; neither is a move the player should hear. Leaving a menu
// with Escape still is.
#include "FormsFixture.h"

#include "Forms.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit5.h"
#include "accessibility/SpokenNote.h"
#include "controls/BoardCell.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The screen reader's side of the bridge: every report, in order.
struct Report
{
    QPointer<QObject> object;
    QAccessible::Event type;
};
std::vector<Report> reports;

void record(QAccessibleEvent *event)
{
    reports.push_back({ event->object(), event->type() });
}

bool focusOnACell(const Report &report)
{
    return report.type == QAccessible::Focus && qobject_cast<BoardCell *>(report.object.data());
}

// Each key through the window that has the keyboard, as the window system gives it.
void press(Qt::Key key)
{
    QWidget *popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup->windowHandle() : Form1->windowHandle(), key);
}

using WindowOf = std::function<QWidget *()>;

constexpr int kSettleMs = 50;

} // namespace

// Qt 6.8's bridge is heard with a screen reader that speaks every focus report, so there the
// reports in passing are held back; older ones pass them on as the toolkit sends them.
constexpr bool kPassingFocusHeldBack = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

class TestPassingFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowOpenedFromTheKeyboard_data();
    void windowOpenedFromTheKeyboard();
    void menuLeftGivesTheCellBackAudibly_data();
    void menuLeftGivesTheCellBackAudibly();
    void levelChosenIsToldAfterTheCell();
    void mainWindowActiveAgainAsF3Comes();

private:
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestPassingFocus::initTestCase()
{
    // Installed before the game's windows, so that what the game passes on reaches the recorder.
    QAccessible::installUpdateHandler(&record);
    // As if a screen reader had turned the bridge on: offscreen, nothing else does.
    QPlatformAccessibility *bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(bridge);
    bridge->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void TestPassingFocus::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    m_fixture->startGame();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
    Form1->Newgame1->trigger();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(FormsFixture::cell(1, 1)));
    QCoreApplication::processEvents();
    reports.clear();
}

void TestPassingFocus::cleanup()
{
    m_fixture.reset();
    reports.clear();
}

void TestPassingFocus::windowOpenedFromTheKeyboard_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<WindowOf>("opened");
    // The about window lets the menu's report through on every toolkit, so that Orca 48 hears its
    // first link as the focus comes to it from elsewhere.
    QTest::addColumn<bool>("cellStillReported");
    const QList<int> menuBar { Qt::Key_Alt };
    QTest::newRow("Help > Rules") << (menuBar + QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return })
                                  << WindowOf([] { return static_cast<QWidget *>(Form5); }) << false;
    QTest::newRow("Help > ABOUT GAME")
        << (menuBar + QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return })
        << WindowOf([] { return static_cast<QWidget *>(Form3); }) << true;
    QTest::newRow("File > High scores...") << (menuBar + QList<int> { Qt::Key_Down, Qt::Key_Down, Qt::Key_Return })
                                           << WindowOf([] { return static_cast<QWidget *>(Form2); }) << false;
    QTest::newRow("F3") << QList<int> { Qt::Key_F3 } << WindowOf([] { return static_cast<QWidget *>(Form2); })
                        << false;
}

// From the last key on, the board's cell is reported only where nothing holds such reports back.
void TestPassingFocus::windowOpenedFromTheKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(WindowOf, opened);
    QFETCH(bool, cellStillReported);

    const int last = keys.takeLast();
    for (const int key : keys)
        press(Qt::Key(key));
    QVERIFY(!opened()->isVisible());
    const std::size_t before = reports.size();
    press(Qt::Key(last));
    QVERIFY(opened()->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), opened());
    // What comes of the window's activation, a turn of the loop or more later.
    QTest::qWait(kSettleMs);

    const bool cellHeard = std::any_of(reports.begin() + before, reports.end(), &focusOnACell);
    QCOMPARE(cellHeard, !kPassingFocusHeldBack || cellStillReported);
}

void TestPassingFocus::menuLeftGivesTheCellBackAudibly_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("Alt, Down, Escape, Escape") << QList<int> { Qt::Key_Alt, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape };
    QTest::newRow("Alt, Right, Right, Down, Escape, Escape")
        << QList<int> { Qt::Key_Alt, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape };
    QTest::newRow("Alt, Alt") << QList<int> { Qt::Key_Alt, Qt::Key_Alt };
}

void TestPassingFocus::menuLeftGivesTheCellBackAudibly()
{
    QFETCH(QList<int>, keys);
    const int last = keys.takeLast();
    for (const int key : keys)
        press(Qt::Key(key));
    const std::size_t before = reports.size();
    press(Qt::Key(last));
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(FormsFixture::cell(1, 1)));

    const auto lastFocus = [before] {
        const auto isFocus = [](const Report &report) { return report.type == QAccessible::Focus; };
        const auto found = std::find_if(reports.rbegin(), reports.rend() - before, isFocus);
        return found == reports.rend() - before ? nullptr : found->object.data();
    };
    QTRY_COMPARE(lastFocus(), static_cast<QObject *>(FormsFixture::cell(1, 1)));
}

// The level's note comes after the cell the menu gave the keyboard back to, as it does when the
// level is chosen with no menu in between: a screen reader speaking the cell would cut a note said first.
void TestPassingFocus::levelChosenIsToldAfterTheCell()
{
    for (const Qt::Key key : { Qt::Key_Alt, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return })
        press(key);
    QVERIFY(!QApplication::activePopupWidget());
    const auto isNote = [](const Report &report) { return qobject_cast<SpokenNote *>(report.object.data()); };
    QTRY_VERIFY(std::any_of(reports.begin(), reports.end(), isNote));
    QTest::qWait(kSettleMs);
    const auto cell = std::find_if(reports.begin(), reports.end(), &focusOnACell);
    const auto note = std::find_if(reports.begin(), reports.end(), isNote);
    QVERIFY(cell != reports.end());
    QVERIFY(cell < note);
}

// A window manager may tell of the main window's activation together with the key that follows:
// the cell the activation gives the keyboard to is no move when that key opens the table.
void TestPassingFocus::mainWindowActiveAgainAsF3Comes()
{
    Form1->Rules1->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form5));
    Form5->hide();
    QCoreApplication::processEvents();
    const std::size_t before = reports.size();
    // The activation and the key in one turn of the loop, as the window system delivers them.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QWindowSystemInterface::handleFocusWindowChanged(Form1->windowHandle(), Qt::ActiveWindowFocusReason);
#else
    QWindowSystemInterface::handleWindowActivated(Form1->windowHandle(), Qt::ActiveWindowFocusReason);
#endif
    QWindowSystemInterface::flushWindowSystemEvents();
    press(Qt::Key_F3);
    QVERIFY(Form2->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form2));
    QTest::qWait(kSettleMs);

    const bool cellHeard = std::any_of(reports.begin() + before, reports.end(), &focusOnACell);
    QCOMPARE(cellHeard, !kPassingFocusHeldBack);
}

QTEST_MAIN(TestPassingFocus)
#include "tst_passingfocus.moc"
