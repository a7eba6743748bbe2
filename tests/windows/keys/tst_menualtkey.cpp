#include "FormsFixture.h"

#include "Forms.h"
#include "Unit1.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QtTest>

#include <deque>
#include <memory>

namespace {

// Does what the toolkit's accessibility bridge does while a screen reader runs: every key the
// window system gives a window is held back, and sent to the window again once the screen reader
// has seen it (here: when told).
class HeldBackKeys : public QObject
{
public:
    HeldBackKeys() { qApp->installEventFilter(this); }

    void sendAgain()
    {
        while (!m_held.empty()) {
            auto [window, key] = std::move(m_held.front());
            m_held.pop_front();
            if (window)
                QCoreApplication::postEvent(window, key.release());
        }
        QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (!key || !event->spontaneous() || !qobject_cast<QWindow *>(watched))
            return false;
        const auto *original = static_cast<QKeyEvent *>(event);
        m_held.emplace_back(QPointer<QObject>(watched),
                            std::make_unique<QKeyEvent>(original->type(), original->key(), original->modifiers(),
                                                        original->text()));
        return true;
    }

private:
    std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> m_held;
};

QMenuBar *menuBar()
{
    return Form1->menuBar();
}

bool menuBarHasTheKeyboard()
{
    return menuBar()->hasFocus() && menuBar()->activeAction() == menuBar()->actions().constFirst();
}

} // namespace

class TestMenuAltKey : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void altAloneGivesTheMenuBarTheKeyboard_data();
    void altAloneGivesTheMenuBarTheKeyboard();
    void altWithAShortcutLeavesTheMenuBarAlone();

private:
    void tapAlt();
    std::unique_ptr<FormsFixture> m_fixture;
    std::unique_ptr<HeldBackKeys> m_heldBack;
};

void TestMenuAltKey::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    m_fixture->startGame();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
    Form1->Newgame1->trigger();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(FormsFixture::cell(1, 1)));
}

void TestMenuAltKey::cleanup()
{
    m_heldBack.reset();
    m_fixture.reset();
}

// Alt pressed and let go through the window system, as a keyboard gives it.
void TestMenuAltKey::tapAlt()
{
    QWindow *window = Form1->windowHandle();
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(window, Qt::Key_Alt, Qt::AltModifier);
    if (m_heldBack)
        m_heldBack->sendAgain();
}

void TestMenuAltKey::altAloneGivesTheMenuBarTheKeyboard_data()
{
    QTest::addColumn<bool>("screenReader");
    QTest::newRow("keys straight to the window") << false;
    QTest::newRow("keys held back for a screen reader, then sent again") << true;
}

void TestMenuAltKey::altAloneGivesTheMenuBarTheKeyboard()
{
    QFETCH(bool, screenReader);
    if (screenReader)
        m_heldBack = std::make_unique<HeldBackKeys>();

    tapAlt();
    QVERIFY(menuBarHasTheKeyboard());
    // Nothing later takes it back.
    QTest::qWait(50);
    QVERIFY(menuBarHasTheKeyboard());

    // A second tap gives the keyboard back to the board, where it was.
    tapAlt();
    QVERIFY(!menuBar()->hasFocus());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(FormsFixture::cell(1, 1)));
}

void TestMenuAltKey::altWithAShortcutLeavesTheMenuBarAlone()
{
    QWindow *window = Form1->windowHandle();
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(window, Qt::Key_F3, Qt::AltModifier);   // no command of the game
    QTest::keyRelease(window, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(!menuBar()->hasFocus());
}

QTEST_MAIN(TestMenuAltKey)
#include "tst_menualtkey.moc"
