// How the windows hand the main window to each other: hidden windows that Qt closes on quit,
// the keyboard frame after another window has been away, the high-score window's keys, the keyboard
// and close requests that reach the locked main window, and what a screen reader learns at a win.
#include "FormsFixture.h"

#include "Forms.h"
#include "ResultsFile.h"
#include "controls/StringGrid.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "WindowWordsHeard.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QFile>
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

// A key as the keyboard gives it: to the window that has the keyboard, and there to its focus.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *focusWindow = QGuiApplication::focusWindow();
    QVERIFY(focusWindow);
    QTest::keyClick(focusWindow, key, modifiers);
}

QStringList tableRow(int number)
{
    QStringList texts;
    for (int column = 0; column < TForm2::GridColumns; ++column)
        texts << Form2->StringGrid1->cell(column, number);
    return texts;
}

const QStringList kSecondDefaultRow { "2", "Unknown", "999", "Beginner", "0" };

// The windows that hold the main window while they wait for the player, as the player meets them.
enum class Holder { TitlePicture, NameEntry, Table };

QWidget *windowOf(Holder holder)
{
    return holder == Holder::TitlePicture ? static_cast<QWidget *>(zastavka) : static_cast<QWidget *>(Form2);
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
Q_DECLARE_METATYPE(Holder)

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
    void tableKeysAfterAWin_data();
    void tableKeysAfterAWin();
    void activatedMainWindowPassesTheKeyboardOn_data();
    void activatedMainWindowPassesTheKeyboardOn();
    void closeRequestsWhileLocked_data();
    void closeRequestsWhileLocked();
    void nameEntryTellsTheWinAndLabelsItsBox();

private:
    void bringUp(Holder holder, bool started);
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

void TestWindowProtocol::tableKeysAfterAWin_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const std::tuple<const char *, Qt::Key, Qt::KeyboardModifiers> keys[] = {
        { "Space", Qt::Key_Space, Qt::NoModifier },
        { "Enter", Qt::Key_Return, Qt::NoModifier },
        { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier },
        { "Escape", Qt::Key_Escape, Qt::NoModifier },
    };
    const std::pair<const char *, const char *> befores[] = {
        { "enter", "after a name confirmed with Enter" },
        { "ok", "after a name confirmed with the OK button" },
        { "f3", "F3 after an earlier win" },
    };
    for (const auto &[before, title] : befores)
        for (const auto &[name, key, modifiers] : keys)
            QTest::addRow("%s: %s", title, name) << QString::fromLatin1(before) << key << modifiers;
}

void TestWindowProtocol::tableKeysAfterAWin()
{
    QFETCH(QString, before);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    FormsFixture::winBeginnerGame();
    Form1->Timer2Timer();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->Edit1));
    Form2->Edit1->setText(QStringLiteral("Ada"));
    if (before == QLatin1String("ok"))
        QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
    else
        pressKey(Qt::Key_Return);
    QVERIFY(!Form2->isEntryMode());
    if (before == QLatin1String("f3")) {
        Form2->StringGrid1Click();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
        QTest::keyClick(Form1, Qt::Key_F3);
    }
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form2));

    pressKey(key, modifiers);
    // One row per win, and the table left as a click leaves it.
    QCOMPARE(tableRow(1), (QStringList { "1", "Ada", "4", "Beginner", "1736" }));
    QCOMPARE(tableRow(2), kSecondDefaultRow);
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isEnabled());
}

// Puts the holder up: the title picture of a fresh start, the name entry after a win, or the
// table from the menu.
void TestWindowProtocol::bringUp(Holder holder, bool started)
{
    switch (holder) {
    case Holder::TitlePicture:
        m_fixture.reset();
        m_fixture = std::make_unique<FormsFixture>();
        m_fixture->createWindows();
        QTRY_VERIFY(zastavka->isVisible());
        break;
    case Holder::NameEntry:
        QVERIFY(started);
        FormsFixture::winBeginnerGame();
        Form1->Timer2Timer();
        break;
    case Holder::Table:
        Form1->Highscores1->trigger();
        break;
    }
    QTRY_COMPARE(QApplication::activeWindow(), windowOf(holder));
    QVERIFY(!Form1->isEnabled());
}

void TestWindowProtocol::activatedMainWindowPassesTheKeyboardOn_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<QString>("how");
    const std::pair<Holder, const char *> holders[] = {
        { Holder::TitlePicture, "title picture" }, { Holder::NameEntry, "name entry" }, { Holder::Table, "table" },
    };
    for (const auto &[holder, name] : holders) {
        QTest::addRow("%s, main window activated", name) << holder << "activated";
        QTest::addRow("%s, main window restored from minimised", name) << holder << "restored";
        // A compositor that leaves the keyboard on the main window (weston, or GNOME's refusing a
        // request made without the press): the keys still reach the holder.
        QTest::addRow("%s, keyboard kept on the main window", name) << holder << "kept";
    }
}

void TestWindowProtocol::activatedMainWindowPassesTheKeyboardOn()
{
    QFETCH(Holder, holder);
    QFETCH(QString, how);
    bringUp(holder, true);
    if (QTest::currentTestFailed())
        return;
    QWidget *window = windowOf(holder);

    if (how == QLatin1String("restored")) {
        Form1->setWindowState(Qt::WindowMinimized);
        Form1->setWindowState(Qt::WindowNoState);
    }
    // Where the keyboard is kept, the keys are given to the main window's native window.
    QWindow *keysTo = Form1->windowHandle();
    if (how != QLatin1String("kept")) {
        Form1->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        keysTo = nullptr;
    }
    const auto pressKey = [keysTo](Qt::Key key) {
        if (keysTo)
            QTest::keyClick(keysTo, key);
        else
            ::pressKey(key);
    };

    // The keys the player types next do what they do in that window.
    switch (holder) {
    case Holder::TitlePicture:
        pressKey(Qt::Key_Return);
        QVERIFY(!zastavka->isVisible());
        break;
    case Holder::NameEntry:
        for (Qt::Key key : { Qt::Key_A, Qt::Key_B, Qt::Key_C })
            pressKey(key);
        pressKey(Qt::Key_Return);
        QCOMPARE(tableRow(1), (QStringList { "1", "abc", "4", "Beginner", "1736" }));
        break;
    case Holder::Table:
        pressKey(Qt::Key_Escape);
        QVERIFY(!Form2->isVisible());
        break;
    }
}

void TestWindowProtocol::closeRequestsWhileLocked_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    const std::pair<Holder, const char *> holders[] = {
        { Holder::TitlePicture, "title picture" }, { Holder::NameEntry, "name entry" }, { Holder::Table, "table" },
    };
    for (const auto &[holder, name] : holders) {
        // The window manager's close (the close box, Alt+F4 under a window manager).
        QTest::addRow("%s: the desktop's close request", name) << holder << "desktop" << false;
        // A compositor's xdg_toplevel.close as Qt 6.4's Wayland plugin hands it on: QWindow::close(),
        // which reaches the widget as a plain close event, like the program's own.
        QTest::addRow("%s: the compositor's close request", name) << holder << "compositor" << false;
        // File > EXIT reached while the window is locked, as a screen reader's menu can.
        QTest::addRow("%s: File > EXIT", name) << holder << "exit" << true;
        // QCoreApplication::quit(), and the session manager at the end of a session.
        QTest::addRow("%s: the program quits", name) << holder << "quit" << true;
    }
}

void TestWindowProtocol::closeRequestsWhileLocked()
{
    QFETCH(Holder, holder);
    QFETCH(QString, how);
    QFETCH(bool, closes);
    bringUp(holder, true);
    if (QTest::currentTestFailed())
        return;
    QWidget *window = windowOf(holder);
    const QString results = m_fixture->resultsPath();
    const QWindow *mainHandle = Form1->windowHandle();

    if (how == QLatin1String("desktop")) {
        // As the window system delivers it: a spontaneous close event to the native window.
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        QCoreApplication::instance()->notify(Form1->windowHandle(), &request);
    } else if (how == QLatin1String("compositor")) {
        QVERIFY(!Form1->windowHandle()->close());
    } else if (how == QLatin1String("exit")) {
        Form1->EXITAltF41->trigger();
    } else {
        enum : int { QuitBoundMs = 10000 };
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        // Should the quit be refused, the loop still ends, and the checks below say so.
        QTimer::singleShot(QuitBoundMs, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    QCOMPARE(!Form1->isVisible(), closes);
    // Every way out saves the table; a refused request writes nothing.
    QCOMPARE(QFile::exists(results), closes);
    if (!closes) {
        // Refused, the windows are the same native windows, still shown, the holder still holding.
        QCOMPARE(Form1->windowHandle(), mainHandle);
        QVERIFY(Form1->windowHandle()->handle());
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form1->isEnabled());
        QVERIFY(window->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }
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
    QCOMPARE(wordsHeardWithWindow(window), QStringLiteral("Board solved in 4 clicks. Type your name and press Enter."));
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
