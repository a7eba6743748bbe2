/*
 * Checks the title picture, the rules card and the About window in relation to the main window:
 * when they appear, where they sit, what a click on them does and whether the game can be played
 * meanwhile. Splash tests create the windows and let the event loop run until the start-up timer
 * shows the picture. The help-window tests call startGame() first, then open a window through its
 * menu action. The windows are shared globals, and opened links and error boxes are caught by the
 * fixture's recorder.
 */
#include "FormsFixture.h"

#include "controls/ClickableLabel.h"
#include "Forms.h"
#include "look/Look.h"
#include "controls/Picture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

#include <memory>

// Runs each test, and each row of a _data function, between its own init() and cleanup(). This
// matters here because the splash comes up once per run of the game.
class TestInfoWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void splashCoversTheDisabledMainWindowAtStart();
    void splashWaitsForTheMainWindow();
    void splashClickRestoresTheMainWindow_data();
    void splashClickRestoresTheMainWindow();
    void closingTheSplashLetsThePlayerIn();
    void otherWindowsAreMadeWhileTheSplashIsUp();

    void rulesShowTheirEightLines();
    void rulesCardHasItsShape();
    void clickOnTheRulesPutsThemAway_data();
    void clickOnTheRulesPutsThemAway();
    void rulesAgainOnlyBringsThemForward();

    void aboutLinksGoToTheDesktop_data();
    void aboutLinksGoToTheDesktop();
    void aboutControlsSitInPlace_data();
    void aboutControlsSitInPlace();
    void closingAboutHidesItAndShowsTheMainWindow();
    void gameGoesOnUnderTheHelpWindows_data();
    void gameGoesOnUnderTheHelpWindows();
    void helpWindowsStayAboveTheMainWindow_data();
    void helpWindowsStayAboveTheMainWindow();

private:
    // Rebuilt for each test, so that the recorded links and error boxes begin empty.
    std::unique_ptr<FormsFixture> m_fixture;
};

// No windows yet: each test decides whether to create them with the splash still to come, to start
// the game, or to call createForms() itself.
void TestInfoWindows::init()
{
    m_fixture = std::make_unique<FormsFixture>();
}

// Reached after a failed check as well, so the fixture is gone before the next test builds its
// own.
void TestInfoWindows::cleanup()
{
    m_fixture.reset();
}

void TestInfoWindows::splashCoversTheDisabledMainWindowAtStart()
{
    m_fixture->createWindows();
    // The timer needs a turn of the event loop to fire, so even with an interval of 2 ms the
    // picture is not up yet when createWindows() returns.
    QVERIFY(!zastavka->isVisible());
    QVERIFY(Form1->Timer1->isActive());
    QCOMPARE(Form1->Timer1->interval(), 2);

    QTRY_VERIFY(zastavka->isVisible());
    QVERIFY(!Form1->isEnabled());
    // The timer has to stop once it has shown the picture, or it would bring it back after the
    // player dismissed it.
    QVERIFY(!Form1->Timer1->isActive());
    QCOMPARE(zastavka->size(), QSize(670, 478));
    QVERIFY(zastavka->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(zastavka->Image1->geometry(), QRect(0, 0, 670, 478));
    // Centred on the main window, but kept whole on its screen (the test screen is only 800 wide).
    const QRect screen = Form1->screen()->availableGeometry();
    QVERIFY(screen.contains(zastavka->frameGeometry()));
    QCOMPARE(zastavka->frameGeometry().center().y(), Form1->frameGeometry().center().y());
    // The picture is 670 wide. With its left edge at 0 its right edge is 669 and its integer
    // centre 334, hence centre + 335. Where that would pass the screen's right edge, the screen's
    // edge is expected instead.
    QCOMPARE(zastavka->frameGeometry().right(), qMin(screen.right(), Form1->frameGeometry().center().x() + 335));
    // The transient parent is what tells the window system to keep the picture above the main
    // window.
    QVERIFY(zastavka->windowHandle()->transientParent() == Form1->windowHandle());

    // The menu cannot be used meanwhile: its shortcut does nothing.
    QTest::keyClick(Form1, Qt::Key_F2);
    // A new game would have shown these two controls, so their staying hidden proves that the
    // shortcut was ignored.
    QVERIFY(Form1->Label1->isHidden());
    QVERIFY(Form1->Image1->isHidden());
}

void TestInfoWindows::splashWaitsForTheMainWindow()
{
    // As when an error box at start-up runs its own loop before the main window is shown.
    createForms();
    // Enough for the 2 ms timer to fire many times while the main window is hidden. It must keep
    // running through this, since it is what shows the picture later.
    QTest::qWait(50);
    QVERIFY(!zastavka->isVisible());
    QVERIFY(Form1->Timer1->isActive());
    Form1->show();
    QTRY_VERIFY(zastavka->isVisible());
    QVERIFY(!Form1->isEnabled());
}

void TestInfoWindows::splashClickRestoresTheMainWindow_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("normal") << Qt::WindowNoState;
    QTest::newRow("minimised") << Qt::WindowMinimized;
    QTest::newRow("maximised") << Qt::WindowMaximized;
}

void TestInfoWindows::splashClickRestoresTheMainWindow()
{
    QFETCH(Qt::WindowState, state);
    m_fixture->createWindows();
    QTRY_VERIFY(zastavka->isVisible());
    // Changes the main window while it is disabled under the picture. The click that removes the
    // picture has to undo this and also enable the window.
    Form1->setWindowState(state);
    QTest::mouseClick(zastavka->Image1, Qt::LeftButton);
    QVERIFY(!zastavka->isVisible());
    QVERIFY(Form1->isEnabled());
    QVERIFY(Form1->isVisible());
    // Masked to the two bits in question, because the state can also contain others, such as the
    // one for an active window.
    QCOMPARE(Form1->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
    // Shown once per run: the timer never brings it back.
    QTest::qWait(20);
    // The 20 ms wait covers several intervals of the 2 ms timer, so a timer still running would
    // have shown the picture again.
    QVERIFY(!zastavka->isVisible());
}

// Closing does not pass through the click on the picture. It has to enable the main window too, or
// the game would stay locked with nothing left to dismiss.
void TestInfoWindows::closingTheSplashLetsThePlayerIn()
{
    m_fixture->createWindows();
    QTRY_VERIFY(zastavka->isVisible());
    QVERIFY(zastavka->close());
    QVERIFY(!zastavka->isVisible());
    QVERIFY(Form1->isEnabled());
    QVERIFY(Form1->isVisible());
}

// Their windows on the display are made after the title picture's first frame, so neither the start
// nor their first showing waits for them; nothing else shows.
void TestInfoWindows::otherWindowsAreMadeWhileTheSplashIsUp()
{
    m_fixture->createWindows();
    const QList<QWidget *> others { Form2, Form3, Form5 };
    for (QWidget *window : others)
        QVERIFY2(!window->testAttribute(Qt::WA_WState_Created), qPrintable(window->objectName()));
    QTRY_VERIFY(zastavka->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(zastavka));
    for (QWidget *window : others) {
        // Checked repeatedly for each window, as creation happens in later turns of the loop. A
        // created window must still be hidden, and the picture must still be in front of a locked
        // game.
        QTRY_VERIFY2(window->testAttribute(Qt::WA_WState_Created), qPrintable(window->objectName()));
        QVERIFY(!window->isVisible());
    }
    QVERIFY(zastavka->isVisible());
    QVERIFY(!Form1->isEnabled());
}

void TestInfoWindows::rulesShowTheirEightLines()
{
    m_fixture->startGame();
    // split() keeps empty parts, so the two blank lines count towards the eight. The leading
    // spaces are part of the comparison, since they place the words on the card.
    const QStringList lines = Form5->Memo1->toPlainText().split(u'\n');
    const QStringList expected {
        "            Rules are very simple:",
        " Click on a square. This square, top ",
        "    square, left square, right square, ",
        "         down square will change.",
        "",
        "",
        "   You need to fill ALL the squares ",
        "                     with balls.",
    };
    QCOMPARE(lines, expected);
    QVERIFY(Form5->Memo1->isReadOnly());
    QCOMPARE(Form5->Label1->text(), QStringLiteral("RULES :"));
}

void TestInfoWindows::rulesCardHasItsShape()
{
    m_fixture->startGame();
    Form1->Rules1->trigger();
    QVERIFY(Form5->isVisible());
    QCOMPARE(Form5->size(), QSize(321, 305));
    QVERIFY(Form5->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(Form5->frameGeometry().center(), Form1->frameGeometry().center());
    QCOMPARE(Form5->palette().color(QPalette::Window), Look::moneyGreen);
    QCOMPARE(Form5->Label1->geometry(), QRect(104, 0, 77, 31));
    QCOMPARE(Form5->Memo1->geometry(), QRect(0, 48, 321, 257));
    QCOMPARE(Form5->Label1->font(), Look::font(Look::handwriting, 19));
    QCOMPARE(Form5->Memo1->font(), Look::font(Look::handwriting, 16, true));
    // The text area's viewport has its own cursor, by default the text beam, so setting one on the
    // window would not reach it. The casts give the list a single element type.
    for (QWidget *part : { static_cast<QWidget *>(Form5), static_cast<QWidget *>(Form5->Label1),
                           static_cast<QWidget *>(Form5->Memo1), Form5->Memo1->viewport() })
        QCOMPARE(part->cursor().shape(), Qt::PointingHandCursor);
}

void TestInfoWindows::clickOnTheRulesPutsThemAway_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("window") << "window";
    QTest::newRow("caption") << "Label1";
    QTest::newRow("text area") << "text";
}

void TestInfoWindows::clickOnTheRulesPutsThemAway()
{
    QFETCH(QString, where);
    m_fixture->startGame();
    Form1->Rules1->trigger();
    QVERIFY(Form5->isVisible());
    // A click on the text lands on the memo's viewport and not on the memo or the window, so this
    // case fails if the viewport's clicks are not passed on.
    QWidget *target = where == "window" ? static_cast<QWidget *>(Form5)
        : where == "Label1"             ? static_cast<QWidget *>(Form5->Label1)
                                        : Form5->Memo1->viewport();
    // On the window (10, 10) is left of the caption, which starts at x = 104, and above the text,
    // which starts at y = 48. For the other two targets the point is relative to the part itself
    // and lies inside it.
    QTest::mouseClick(target, Qt::LeftButton, {}, where == "window" ? QPoint(10, 10) : QPoint(20, 10));
    QVERIFY(!Form5->isVisible());
    QVERIFY(Form1->isVisible());
    QVERIFY(Form1->isEnabled());
}

void TestInfoWindows::rulesAgainOnlyBringsThemForward()
{
    m_fixture->startGame();
    Form1->Rules1->trigger();
    TForm5 *shown = Form5;
    // Puts the main window in front first, so that the second request has something to do.
    Form1->activateWindow();
    Form1->Rules1->trigger();
    // The same object must be reused: a second card would leave the first one open behind it.
    QCOMPARE(Form5, shown);
    QVERIFY(Form5->isVisible());
    // Activation is reported through the event loop, hence the repeated check.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form5));
}

void TestInfoWindows::aboutLinksGoToTheDesktop_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("address");
    // Each link is tried twice, once with a desktop that opens it and once with one that cannot.
    // The address shown to the player is the link without its scheme.
    for (const bool opens : { true, false }) {
        const char *how = opens ? "opened" : "nothing to open it";
        QTest::addRow("e-mail, %s", how) << "Label1" << "mailto:kelvane@example.org" << opens
                                         << "kelvane@example.org";
        QTest::addRow("home page, %s", how) << "Label9" << "http://www.example.org/kelvane" << opens
                                            << "www.example.org/kelvane";
    }
}

void TestInfoWindows::aboutLinksGoToTheDesktop()
{
    QFETCH(QString, label);
    QFETCH(QString, link);
    QFETCH(bool, opens);
    QFETCH(QString, address);
    m_fixture->startGame();
    m_fixture->recorder.linksOpen = opens;
    Form1->ABOUT1->trigger();
    // The search is by name and type together, so it also fails when the label exists but is not a
    // clickable one.
    auto *target = Form3->findChild<ClickableLabel *>(label);
    QVERIFY(target);
    QCOMPARE(target->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(target, Qt::LeftButton);
    // The link is handed over exactly once, whether or not anything opens it, and the About window
    // stays up afterwards.
    QCOMPARE(m_fixture->recorder.links, QStringList { link });
    QVERIFY(Form3->isVisible());
    // A link nothing opened gives a box with its address, a sighted player's as much as a blind one's.
    QCOMPARE(m_fixture->recorder.errors,
             opens ? QStringList() : QStringList { QStringLiteral("No program could open the link.") });
    QCOMPARE(m_fixture->recorder.errorDetails, opens ? QStringList() : QStringList { address });
}

void TestInfoWindows::aboutControlsSitInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("text");
    // The fonts are compared whole, so face, pixel size, weight and the other attributes have to
    // match what Look::font() builds from the same arguments.
    QTest::addColumn<QFont>("font");
    const QString &hand = Look::handwriting;
    const QString &sans = Look::sansSerif;
    const int small = Look::DefaultFontPixels;
    QTest::newRow("title") << "Label3" << QPoint(88, 24) << "Kelvane" << Look::font(hand, 24, true);
    QTest::newRow("version") << "Label4" << QPoint(144, 64) << "Version  2.0" << Look::font(hand, 13);
    QTest::newRow("e-mail caption") << "Label5" << QPoint(80, 176) << "E-MAIL :" << Look::font(sans, small, true);
    QTest::newRow("e-mail") << "Label1" << QPoint(144, 176) << "kelvane@example.org"
                            << Look::font(sans, small, true, true);
    QTest::newRow("thanks") << "Label6" << QPoint(80, 200) << "Thanks for help in creating this program :"
                            << Look::font(sans, small);
    QTest::newRow("page caption") << "Label8" << QPoint(8, 238) << "Ofiicial page of the game : "
                                  << Look::font(hand, 11, true);
    QTest::newRow("page") << "Label9" << QPoint(176, 238) << "www.example.org/kelvane"
                          << Look::font(sans, small, true, true);
}

void TestInfoWindows::aboutControlsSitInPlace()
{
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QString, text);
    QFETCH(QFont, font);
    m_fixture->startGame();
    // The window has to be shown before the checks, because fonts and label sizes are settled on
    // its first showing.
    Form1->ABOUT1->trigger();
    const QLabel *label = Form3->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->pos(), position);
    QCOMPARE(label->text(), text);
    // The faces are set on the first showing, so they are there before the window is seen.
    QCOMPARE(label->font(), font);
    // Sized to its text once the window is up, never cut.
    QVERIFY(label->width() >= label->sizeHint().width());
    // The width may exceed the text's need but the height must match it exactly, so a label
    // stretched downwards would fail.
    QCOMPARE(label->height(), label->sizeHint().height());
    QCOMPARE(Form3->windowTitle(), QStringLiteral("About The Kelvane"));
    QCOMPARE(Form3->size(), QSize(399, 259));
    // Equal minimum and maximum sizes mean that the player cannot resize the window.
    QCOMPARE(Form3->minimumSize(), Form3->maximumSize());
    QCOMPARE(Form3->Image1->geometry(), QRect(224, 0, 105, 140));
    QVERIFY(!Form3->Image1->toolTip().isEmpty());
    QCOMPARE(Form3->Bevel1->geometry(), QRect(8, 192, 385, 1));
}

void TestInfoWindows::closingAboutHidesItAndShowsTheMainWindow()
{
    m_fixture->startGame();
    Form1->ABOUT1->trigger();
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->frameGeometry().center(), Form1->frameGeometry().center());
    // Becomes null by itself if the window is deleted, which a plain pointer would not show.
    QPointer<TForm3> about = Form3;
    QVERIFY(Form3->close());
    // Carries out any deletion that closing has merely scheduled. Without this the window would
    // still exist here even if it were set to delete itself on close, and the check below would
    // prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(about);
    QVERIFY(!Form3->isVisible());
    QVERIFY(Form1->isVisible());
    // Opening it again shows that the hidden window is still usable.
    Form1->ABOUT1->trigger();
    QVERIFY(Form3->isVisible());
}

void TestInfoWindows::gameGoesOnUnderTheHelpWindows_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("rules") << "Rules1";
    QTest::newRow("about") << "ABOUT1";
}

void TestInfoWindows::gameGoesOnUnderTheHelpWindows()
{
    QFETCH(QString, item);
    m_fixture->startGame();
    Form1->Newgame1->trigger();
    // The action is looked up by its object name, which lets both help windows share one test.
    Form1->findChild<QAction *>(item)->trigger();
    QVERIFY(Form1->isEnabled());
    FormsFixture::clickCell(2, 2);
    // The help window is still open at this point, so a count of one shows that the board takes
    // clicks underneath it.
    QCOMPARE(Form1->game().clickCount(), 1);
}

void TestInfoWindows::helpWindowsStayAboveTheMainWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("rules") << "Rules1" << "Form5";
    QTest::newRow("about") << "ABOUT1" << "Form3";
}

void TestInfoWindows::helpWindowsStayAboveTheMainWindow()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    m_fixture->startGame();
    // Shown twice because the second showing uses a window that has been closed before: its type,
    // its tie to the main window and its centring must hold then as well.
    for (int showing = 1; showing <= 2; ++showing) {
        Form1->findChild<QAction *>(item)->trigger();
        QWidget *shown = nullptr;
        // Searches the top-level windows by object name, so the test needs no pointer of each
        // form's own type.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == window)
                shown = top;
        QVERIFY(shown && shown->isVisible());
        // Transient for the main window, and of the one type the X11 backend tells the window manager so.
        QCOMPARE(shown->windowType(), Qt::Dialog);
        QVERIFY(shown->windowHandle()->transientParent() == Form1->windowHandle());
        QVERIFY(Form1->isEnabled());
        QCOMPARE(shown->frameGeometry().center(), Form1->frameGeometry().center());
        // Ends this showing, so that the next pass really opens the window again and does not just
        // raise it.
        QVERIFY(shown->close());
    }
}

// Creates the QApplication that the widgets need and runs the test slots in the order of their
// declaration.
QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
