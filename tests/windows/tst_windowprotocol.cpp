// How the windows hand the main window to each other: hidden windows that Qt closes on quit,
// the keyboard frame after another window has been away, the high-score window's keys, and what a
// screen reader learns at a win.
#include "FormsFixture.h"

#include "Forms.h"
#include "controls/StringGrid.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using WindowOf = std::function<QWidget *()>;

// The keyboard frame is drawn in this colour round the cell's edge.
bool drawsFocusFrame(QWidget *cell)
{
    const QImage image = cell->grab().toImage();
    const QColor edge = image.pixelColor(1, image.height() / 2);
    return edge.red() > 200 && edge.green() > 150 && edge.blue() < 120;
}

int framedCells()
{
    int framed = 0;
    for (int r = 1; r <= Form1->game().rowCount(); ++r)
        for (int c = 1; c <= Form1->game().rowCount(); ++c)
            framed += drawsFocusFrame(Form1->cellControl(r, c));
    return framed;
}

QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

} // namespace

Q_DECLARE_METATYPE(WindowOf)

class TestWindowProtocol : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closingAHiddenWindowLeavesTheMainWindowAlone_data();
    void closingAHiddenWindowLeavesTheMainWindowAlone();
    void noKeyboardFrameWhenAnotherWindowGoes_data();
    void noKeyboardFrameWhenAnotherWindowGoes();
    void tableKeysInViewingMode_data();
    void tableKeysInViewingMode();
    void nameEntryTellsTheWinAndLabelsItsBox();

private:
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestWindowProtocol::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    m_fixture->startGame();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
}

void TestWindowProtocol::cleanup()
{
    m_fixture.reset();
}

void TestWindowProtocol::closingAHiddenWindowLeavesTheMainWindowAlone_data()
{
    QTest::addColumn<WindowOf>("window");
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<bool>("mainEnabled");
    const std::pair<const char *, WindowOf> windows[] = {
        { "title picture", [] { return static_cast<QWidget *>(zastavka); } },
        { "high scores", [] { return static_cast<QWidget *>(Form2); } },
        { "about", [] { return static_cast<QWidget *>(Form3); } },
        { "rules", [] { return static_cast<QWidget *>(Form5); } },
    };
    for (const auto &[name, window] : windows) {
        // On quit the main window has gone; during a win's pause it is shown but disabled.
        QTest::addRow("%s, main window closed", name) << window << false << true;
        QTest::addRow("%s, main window locked", name) << window << true << false;
    }
}

void TestWindowProtocol::closingAHiddenWindowLeavesTheMainWindowAlone()
{
    QFETCH(WindowOf, window);
    QFETCH(bool, mainShown);
    QFETCH(bool, mainEnabled);
    // Each window has been up once and put away again.
    Form1->Highscores1->trigger();
    Form2->StringGrid1Click();
    Form1->ABOUT1->trigger();
    Form3->close();
    Form1->Rules1->trigger();
    Form5->FormClick();
    QVERIFY(!window()->isVisible());

    Form1->setVisible(mainShown);
    Form1->setEnabled(mainEnabled);
    QCloseEvent close;
    QCoreApplication::sendEvent(window(), &close);
    QCOMPARE(Form1->isVisible(), mainShown);
    QCOMPARE(Form1->isEnabled(), mainEnabled);
}

void TestWindowProtocol::noKeyboardFrameWhenAnotherWindowGoes_data()
{
    QTest::addColumn<std::function<void()>>("visitAnotherWindow");
    QTest::newRow("about window closed") << std::function<void()>([] {
        Form1->ABOUT1->trigger();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form3));
        Form3->close();
    });
    QTest::newRow("rules put away") << std::function<void()>([] {
        Form1->Rules1->trigger();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form5));
        Form5->FormClick();
    });
    QTest::newRow("high-score window left") << std::function<void()>([] {
        Form1->Highscores1->trigger();
        QTRY_VERIFY(Form2->isActiveWindow());
        Form2->StringGrid1Click();
    });
}

void TestWindowProtocol::noKeyboardFrameWhenAnotherWindowGoes()
{
    QFETCH(std::function<void()>, visitAnotherWindow);
    Form1->Newgame1->trigger();
    // A keyboard player framed a cell earlier, then went to another window and came back.
    QTest::keyClick(Form1, Qt::Key_Down);
    QCOMPARE(framedCells(), 1);
    visitAnotherWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
    QCOMPARE(framedCells(), 0);

    // Space and Enter click no cell the player cannot see as chosen.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : Form1;
    QTest::keyClick(focus, Qt::Key_Space);
    QTest::keyClick(focus, Qt::Key_Return);
    QCOMPARE(Form1->game().clickCount(), 0);

    // An arrow brings the frame back.
    QTest::keyClick(focus, Qt::Key_Right);
    QCOMPARE(framedCells(), 1);
}

void TestWindowProtocol::tableKeysInViewingMode_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("Escape") << Qt::Key_Escape << true;
    QTest::newRow("Return") << Qt::Key_Return << true;
    QTest::newRow("Enter") << Qt::Key_Enter << true;
    QTest::newRow("Space") << Qt::Key_Space << true;
    QTest::newRow("a letter") << Qt::Key_A << false;
    QTest::newRow("an arrow") << Qt::Key_Down << false;
}

void TestWindowProtocol::tableKeysInViewingMode()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, leaves);
    Form1->Highscores1->trigger();
    QTRY_VERIFY(Form2->isActiveWindow());
    QVERIFY(!Form1->isEnabled());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Form2, key);
    QCOMPARE(Form2->isVisible(), !leaves);
    QCOMPARE(Form1->isEnabled(), leaves);
}

void TestWindowProtocol::nameEntryTellsTheWinAndLabelsItsBox()
{
    FormsFixture::winBeginnerGame();
    QCOMPARE(accessible(Form1->centralWidget())->text(QAccessible::Name), QStringLiteral("Board"));
    QCOMPARE(accessible(Form1->centralWidget())->text(QAccessible::Description),
             QStringLiteral("Board solved in 4 clicks."));
    Form1->Timer2Timer();
    QVERIFY(Form2->isEntryMode());

    QAccessibleInterface *window = accessible(Form2);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Winner"));
    QCOMPARE(window->text(QAccessible::Description),
             QStringLiteral("Board solved in 4 clicks. Type your name and press Enter."));
    QCOMPARE(Form2->windowTitle(), QStringLiteral("W I N N E R ! ! !"));

    // Qt's relation reads "this one is the label of the box"; screen readers hear "labelled by".
    const auto labels = accessible(Form2->Edit1)->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), static_cast<QObject *>(Form2->Label1));
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Insert You Name"));

    // The OK button confirms through the accessibility bus as a click does.
    QAccessibleActionInterface *ok = accessible(Form2->BitBtn1)->actionInterface();
    QVERIFY(ok);
    ok->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!Form2->isEntryMode());
    QCOMPARE(Form2->StringGrid1->cell(2, 1), QStringLiteral("4"));

    // A new game clears the news of the last win.
    Form2->StringGrid1Click();
    Form1->Newgame1->trigger();
    QVERIFY(accessible(Form1->centralWidget())->text(QAccessible::Description).isEmpty());
}

QTEST_MAIN(TestWindowProtocol)
#include "tst_windowprotocol.moc"
