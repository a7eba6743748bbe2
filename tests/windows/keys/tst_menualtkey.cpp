#include "FormsFixture.h"

#include "Forms.h"
#include "Unit1.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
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
    void altLetterOpensAndKeepsItsMenu_data();
    void altLetterOpensAndKeepsItsMenu();
    void leftAndRightMoveBetweenOpenMenus_data();
    void leftAndRightMoveBetweenOpenMenus();
    void keySentAgainToABlockedWindowLeavesShortcutsAlone();

private:
    void tapAlt();
    void sendAgain();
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

void TestMenuAltKey::sendAgain()
{
    if (m_heldBack)
        m_heldBack->sendAgain();
}

void TestMenuAltKey::altLetterOpensAndKeepsItsMenu_data()
{
    QTest::addColumn<bool>("screenReader");
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("menu");
    for (const bool screenReader : { false, true }) {
        const char *how = screenReader ? "keys held back" : "keys straight";
        QTest::addRow("Alt+F, %s", how) << screenReader << int(Qt::Key_F) << QStringLiteral("File");
        QTest::addRow("Alt+O, %s", how) << screenReader << int(Qt::Key_O) << QStringLiteral("Options");
        QTest::addRow("Alt+H, %s", how) << screenReader << int(Qt::Key_H) << QStringLiteral("Help");
    }
}

// A hand's Alt+letter: Alt down, the letter down and up, Alt up (the test library presses and lets go
// of the modifier around the letter). A screen reader's bridge holds back the keys around the
// shortcut and sends them once the menu is open.
void TestMenuAltKey::altLetterOpensAndKeepsItsMenu()
{
    QFETCH(bool, screenReader);
    QFETCH(int, letter);
    QFETCH(QString, menu);
    if (screenReader)
        m_heldBack = std::make_unique<HeldBackKeys>();

    QWindow *window = Form1->windowHandle();
    QTest::keyPress(window, Qt::Key(letter), Qt::AltModifier);
    QTest::keyRelease(window, Qt::Key(letter), Qt::AltModifier);
    sendAgain();

    QMenu *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(popup->title(), menu);
    QTest::qWait(50);
    QCOMPARE(QApplication::activePopupWidget(), popup);

    // The next Down goes into the open menu, not to the board.
    QTest::keyClick(window, Qt::Key_Down);
    sendAgain();
    QVERIFY(popup->activeAction());
    QCOMPARE(QApplication::activePopupWidget(), popup);
}

void TestMenuAltKey::leftAndRightMoveBetweenOpenMenus_data()
{
    QTest::addColumn<bool>("screenReader");
    QTest::newRow("keys straight to the window") << false;
    QTest::newRow("keys held back for a screen reader, then sent again") << true;
}

void TestMenuAltKey::leftAndRightMoveBetweenOpenMenus()
{
    QFETCH(bool, screenReader);
    if (screenReader)
        m_heldBack = std::make_unique<HeldBackKeys>();
    const auto openMenu = [] {
        const auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return popup ? popup->title() : QString();
    };
    // Each key through the window that has the keyboard now, as the window system gives it.
    const auto press = [this](Qt::Key key) {
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup->windowHandle() : Form1->windowHandle(), key);
        sendAgain();
    };

    press(Qt::Key_F10);
    QCOMPARE(openMenu(), QStringLiteral("File"));
    press(Qt::Key_Right);
    QCOMPARE(openMenu(), QStringLiteral("Options"));
    press(Qt::Key_Left);
    QCOMPARE(openMenu(), QStringLiteral("File"));
    press(Qt::Key_Left);
    QCOMPARE(openMenu(), QStringLiteral("Help"));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    QVERIFY(openMenu().isEmpty());
}

// A key sent again to a window that a modal one blocks reaches no widget; the next shortcut, from
// the window system, still works.
void TestMenuAltKey::keySentAgainToABlockedWindowLeavesShortcutsAlone()
{
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    int shortcuts = 0;
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F5), &modal);
    connect(shortcut, &QShortcut::activated, this, [&shortcuts] { ++shortcuts; });
    modal.show();
    QVERIFY(QTest::qWaitForWindowActive(&modal));

    QCoreApplication::postEvent(Form1->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    QCoreApplication::processEvents();
    QTest::keyClick(modal.windowHandle(), Qt::Key_F5);
    QCOMPARE(shortcuts, 1);
}

QTEST_MAIN(TestMenuAltKey)
#include "tst_menualtkey.moc"
