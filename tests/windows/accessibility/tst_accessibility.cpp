/*
 * Drives the game's windows by key presses and through the accessibility interface, and checks
 * that both do what a mouse click does and that a screen reader gets the right names, roles and
 * words. Each test starts with a fresh fixture and no windows. The data-driven key tests use
 * meet(), which opens the window for a Place and checks where the keyboard landed. A failed check
 * inside such a helper ends only the helper, so a caller has to ask currentTestFailed() if it is
 * to stop too. Results are read from the fixture's recorder and the form globals.
 */
#include "FormsFixture.h"

#include "controls/ClickableLabel.h"
#include "Forms.h"
#include "controls/Picture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "WindowWordsHeard.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

namespace {

const QString kEmailLink = QStringLiteral("mailto:kelvane@example.org");
const QString kHomePageLink = QStringLiteral("http://www.example.org/kelvane");

// What the player is looking at when the key goes down.
enum class Place { TitlePicture, Rules, EmailLink, HomePageLink, BoardCell, Table, NameEntry, About };

// Null for an object that has no accessible interface. Qt owns what is returned, so it must not be
// deleted here.
QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QStringList labelsOf(QAccessibleInterface *iface)
{
    QStringList labels;
    // The argument keeps only the relations in which the other object is this one's label, so the
    // e-mail link gives the single name "E-MAIL :".
    for (const auto &[label, relation] : iface->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    return labels;
}

// Anything but EmailLink gives the home page label, so it is meant for the two link places only.
ClickableLabel *link(Place place)
{
    return place == Place::EmailLink ? Form3->Label1 : Form3->Label9;
}

} // namespace

// Lets a Place travel through the data columns of QTest, which need a declared metatype. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Place)

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysDoWhatAClickDoes_data();
    void keysDoWhatAClickDoes();
    void keysHeldWithModifiersClickNothing_data();
    void keysHeldWithModifiersClickNothing();
    void titlePictureTakesTheKeyboardAndKeepsItsLook();
    void titlePictureIsAButtonThatLetsThePlayerIn();
    void rulesReadAsOneText();
    void windowsSayTheirWordsOnce_data();
    void windowsSayTheirWordsOnce();
    void linksTellWhereTheyLead_data();
    void linksTellWhereTheyLead();
    void linkFocusFrameOnlyForTheKeyboard();
    void heldKeyOpensALinkOnce();

private:
    void openAbout();
    QWidget *meet(Place place);
    void tabTo(QWidget *target);
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestAccessibility::init()
{
    // No windows yet: some tests need the title picture still up, others want it clicked away, so
    // each makes its own start.
    m_fixture = std::make_unique<FormsFixture>();
}

void TestAccessibility::cleanup()
{
    // Runs after a failed test as well, so the windows, the observer and the working directory do
    // not carry over into the next one.
    m_fixture.reset();
}

// Goes past the title picture to the about window and waits until it is active, since the key
// presses and focus checks that follow depend on the active window.
void TestAccessibility::openAbout()
{
    m_fixture->startGame();
    Form1->ABOUT1->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form3));
}

// Moves the focus with Tab, as a keyboard player does, at least once.
void TestAccessibility::tabTo(QWidget *target)
{
    // Bounds the presses, so a target outside the tab order fails the test instead of looping for
    // ever.
    enum : int { MaxTabs = 4 };
    for (int tabs = 0; tabs < MaxTabs; ++tabs) {
        // With no widget focused, the key goes to the active window, which gives the first Tab a
        // place to start from.
        QWidget *from = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QVERIFY(from);
        QTest::keyClick(from, Qt::Key_Tab);
        // Looked at only after a press, so a target that already has the focus is left and reached
        // again. The focus then surely came from Tab, which the focus frame test relies on.
        if (QApplication::focusWidget() == target)
            return;
    }
    QFAIL(qPrintable(QStringLiteral("Tab never reaches %1").arg(target->objectName())));
}

void TestAccessibility::keysDoWhatAClickDoes_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("putsAway");   // the window goes as after a click
    QTest::addColumn<QString>("opens");   // the link handed to the desktop, if any

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    struct Key
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key enter { "Return", Qt::Key_Return, none };
    // Enter on the keypad arrives with KeypadModifier set, so this row fails if the windows turn
    // down every modifier alike.
    const Key keypadEnter { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier };
    const Key space { "Space", Qt::Key_Space, none };
    const Key escape { "Escape", Qt::Key_Escape, none };
    const Key letter { "letter", Qt::Key_A, none };
    const Key ctrlEnter { "Ctrl+Return", Qt::Key_Return, Qt::ControlModifier };
    const QList<Key> putAway { enter, keypadEnter, space, escape };
    // Ctrl+Return and Alt+Space use keys that work when pressed alone, so here it is the held
    // modifier that must stop them.
    const QList<Key> idle { letter, ctrlEnter, { "Down", Qt::Key_Down, none },
                            { "Alt+Space", Qt::Key_Space, Qt::AltModifier } };

    const std::pair<Place, const char *> windows[] = { { Place::TitlePicture, "title picture" },
                                                       { Place::Rules, "rules" } };
    // Two windows by four closing and four idle keys make 16 rows; with the F2 row and six rows
    // for each of the two links the table has 29.
    for (const auto &[place, name] : windows) {
        for (const Key &key : putAway)
            QTest::addRow("%s: %s", name, key.name) << place << key.key << key.modifiers << true << QString();
        for (const Key &key : idle)
            QTest::addRow("%s: %s does nothing", name, key.name)
                << place << key.key << key.modifiers << false << QString();
    }
    // The main window's shortcut must not reach past the title picture.
    QTest::newRow("title picture: F2 does nothing")
        << Place::TitlePicture << int(Qt::Key_F2) << none << false << QString();

    const std::tuple<Place, const char *, QString> links[] = { { Place::EmailLink, "e-mail", kEmailLink },
                                                               { Place::HomePageLink, "home page", kHomePageLink } };
    for (const auto &[place, name, target] : links) {
        // Following a link leaves the about window open, so putsAway is false while opens names
        // the target. The Escape row below is the reverse.
        for (const Key &key : { enter, keypadEnter, space })
            QTest::addRow("%s: %s", name, key.name) << place << key.key << key.modifiers << false << target;
        // Escape closes the about window, as its close button does.
        QTest::addRow("%s: %s", name, escape.name) << place << escape.key << escape.modifiers << true << QString();
        for (const Key &key : { letter, ctrlEnter })
            QTest::addRow("%s: %s does nothing", name, key.name)
                << place << key.key << key.modifiers << false << QString();
    }
}

void TestAccessibility::keysDoWhatAClickDoes()
{
    QFETCH(Place, place);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, putsAway);
    QFETCH(QString, opens);

    QWidget *focus = meet(place);
    if (QTest::currentTestFailed())
        return;
    QWidget *window = focus->window();

    QTest::keyClick(focus, Qt::Key(key), modifiers);

    QCOMPARE(window->isVisible(), !putsAway);
    // The whole list is compared, so a link opened twice, or opened by a key that should do
    // nothing, fails too.
    QCOMPARE(m_fixture->recorder.links, opens.isEmpty() ? QStringList() : QStringList { opens });
    // The title picture alone holds the main window; it lets go only as it goes.
    QCOMPARE(Form1->isEnabled(), place != Place::TitlePicture || putsAway);
    QVERIFY(Form1->isVisible());
    // The activation may come back only after some events have run, so it is waited for and not
    // compared at once.
    if (putsAway)
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
}

// Each place as the player meets it; returns where the keyboard lands.
QWidget *TestAccessibility::meet(Place place)
{
    QWidget *window = nullptr;
    QWidget *focus = nullptr;
    switch (place) {
    case Place::TitlePicture:
        m_fixture->createWindows();
        // QTRY_VERIFY leaves with a bare return when it fails, which a function returning a
        // pointer cannot contain. The lambda takes that return, and meet() itself runs on.
        [] { QTRY_VERIFY(zastavka->isVisible()); }();
        window = zastavka;
        focus = zastavka->Image1;
        break;
    case Place::Rules:
        m_fixture->startGame();
        Form1->Rules1->trigger();
        window = Form5;
        // The card itself holds the keyboard, not the text inside it.
        focus = Form5;
        break;
    case Place::EmailLink:
    case Place::HomePageLink:
        openAbout();
        tabTo(link(place));
        window = Form3;
        focus = link(place);
        // Leaves before the focus check below, which would only add a second failure for the same
        // cause.
        if (QTest::currentTestFailed())
            return focus;
        break;
    case Place::BoardCell:
        m_fixture->startGame();
        Form1->Newgame1->trigger();
        // The keyboard frames the top-left cell.
        QTest::keyClick(Form1, Qt::Key_Down);
        window = Form1;
        focus = Form1->cellControl(1, 1);
        break;
    case Place::Table:
        m_fixture->startGame();
        Form1->Highscores1->trigger();
        window = Form2;
        focus = Form2;
        break;
    case Place::NameEntry:
        m_fixture->startGame();
        FormsFixture::winBeginnerGame();
        // Called directly to bring up the name entry, so the test does not sit through the pause
        // that follows a win.
        Form1->Timer2Timer();
        window = Form2;
        focus = Form2->Edit1;
        break;
    case Place::About:
        openAbout();
        window = Form3;
        // Reached without Tab: the e-mail link must have the focus from the moment the window
        // opens.
        focus = Form3->Label1;
        break;
    }
    // A lambda again for the bare return of the macros. When a check fails here, focus is still
    // returned and only currentTestFailed() tells.
    [&] {
        QTRY_COMPARE(QApplication::activeWindow(), window);
        // Nothing in the table takes the keyboard: the window itself has the keys.
        if (place == Place::Table && !QApplication::focusWidget())
            return;
        QCOMPARE(QApplication::focusWidget(), focus);
    }();
    return focus;
}

void TestAccessibility::keysHeldWithModifiersClickNothing_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("clicks");

    const std::pair<Place, const char *> places[] = {
        { Place::BoardCell, "board cell" }, { Place::EmailLink, "link" }, { Place::Table, "table" },
        { Place::TitlePicture, "title picture" }, { Place::Rules, "rules card" },
    };
    // Five places by five rows make 25, and one row in each place expects a click.
    for (const auto &[place, name] : places) {
        // The same place answers the key alone, so what is held is all that differs.
        QTest::addRow("%s: Space", name) << place << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::addRow("%s: Ctrl+Space", name) << place << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        // Return pressed alone is covered by keysDoWhatAClickDoes() for the links, the title
        // picture and the rules, not by the Space row above.
        QTest::addRow("%s: Alt+Enter", name) << place << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        // Shift+Space still types a plain space, yet it must count as a held modifier like the
        // others.
        QTest::addRow("%s: Shift+Space", name) << place << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::addRow("%s: logo key+Space", name) << place << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::MetaModifier) << false;
    }
}

void TestAccessibility::keysHeldWithModifiersClickNothing()
{
    QFETCH(Place, place);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, clicks);

    QWidget *focus = meet(place);
    if (QTest::currentTestFailed())
        return;
    QWidget *window = focus->window();
    QTest::keyClick(focus, Qt::Key(key), modifiers);

    bool clicked = false;
    // A click leaves a different mark in each place: a counted move on the board, a recorded link
    // in the about window, a closed window elsewhere.
    switch (place) {
    case Place::BoardCell:
        clicked = Form1->game().clickCount() > 0;
        break;
    case Place::EmailLink:
    case Place::HomePageLink:
        clicked = !m_fixture->recorder.links.isEmpty();
        // The about window stays open whether or not the link was followed, so a closed window
        // cannot pass unnoticed here.
        QVERIFY(window->isVisible());
        break;
    // The title picture, the rules card and the table go away when clicked, so a hidden window
    // stands for the click.
    default:
        clicked = !window->isVisible();
        break;
    }
    QCOMPARE(clicked, clicks);
}

void TestAccessibility::titlePictureTakesTheKeyboardAndKeepsItsLook()
{
    m_fixture->createWindows();
    QTRY_VERIFY(zastavka->isVisible());
    // Also makes sure that the first of the two pictures below is taken while the focus is really
    // there.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(zastavka->Image1));
    QCOMPARE(zastavka->windowTitle(), QStringLiteral("Kelvane"));
    // Frameless: the title is for the desktop and the screen reader; the picture keeps its look.
    QVERIFY(zastavka->windowFlags() & Qt::FramelessWindowHint);
    const QImage focused = zastavka->grab().toImage();
    // The same window is drawn again without the focus; equal images mean that the focus draws
    // nothing.
    zastavka->Image1->clearFocus();
    QCOMPARE(focused, zastavka->grab().toImage());
}

void TestAccessibility::titlePictureIsAButtonThatLetsThePlayerIn()
{
    m_fixture->createWindows();
    QTRY_VERIFY(zastavka->isVisible());
    // Minimized beforehand, or the window state check at the end would pass even if the press
    // restored nothing.
    Form1->setWindowState(Qt::WindowMinimized);

    QAccessibleInterface *window = accessibleOf(zastavka);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Kelvane"));
    QCOMPARE(window->childCount(), 1);

    QAccessibleInterface *picture = window->child(0);
    // Qt keeps one interface for each object, so equal pointers show that the window's only child
    // is the picture itself.
    QCOMPARE(picture, accessibleOf(zastavka->Image1));
    QCOMPARE(picture->parent(), window);
    QCOMPARE(picture->role(), QAccessible::Button);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Title picture"));
    QCOMPARE(picture->text(QAccessible::Description),
             QStringLiteral("Press Enter, Space or Escape, or click the picture, to start playing."));
    QVERIFY(picture->state().focusable);
    QVERIFY(picture->state().focused);
    QAccessibleActionInterface *actions = picture->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // Pressed, it does all a click does: the main window back, enabled and in its normal state.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!zastavka->isVisible());
    QVERIFY(Form1->isEnabled());
    QVERIFY(Form1->isVisible());
    // Only the minimized bit is looked at, so any other state the window may have does not matter.
    QCOMPARE(Form1->windowState() & Qt::WindowMinimized, Qt::WindowNoState);
}

void TestAccessibility::rulesReadAsOneText()
{
    m_fixture->startGame();
    Form1->Rules1->trigger();

    QAccessibleInterface *card = accessibleOf(Form5);
    QVERIFY(card);
    QCOMPARE(card->role(), QAccessible::Dialog);
    QCOMPARE(card->text(QAccessible::Name), QStringLiteral("RULES"));

    QAccessibleInterface *text = accessibleOf(Form5->Memo1);
    QVERIFY(text);
    // The text has to hang directly under the card, with no layer between for a reader to pass
    // through.
    QCOMPARE(text->parent(), card);
    QCOMPARE(text->role(), QAccessible::StaticText);
    // The eight lines as one paragraph: no padding, no breaks in mid-sentence.
    QCOMPARE(text->text(QAccessible::Name),
             QStringLiteral("Rules are very simple: Click on a square. This square, top square, left square, "
                            "right square, down square will change. You need to fill ALL the squares with balls."));
    // Both signs of an editor are ruled out: the state says read-only, and no interface for
    // editing is offered.
    QVERIFY(text->state().readOnly);
    QVERIFY(!text->editableTextInterface());
    // Nothing inside to walk into.
    QCOMPARE(text->childCount(), 0);
    // Labelled by nothing and labelling nothing, it is read as the card's own text.
    QVERIFY(text->relations().isEmpty());
}

void TestAccessibility::windowsSayTheirWordsOnce_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("words");   // said after the window's name and role

    // The picture's own description tells how to go on, as the keyboard comes to it.
    QTest::newRow("title picture") << Place::TitlePicture << QString();
    // Four clicks, because winBeginnerGame() solves the board with the four edge cells and nothing
    // else.
    QTest::newRow("name entry") << Place::NameEntry
                                << QStringLiteral("Board solved in 4 clicks. Type your name and press Enter.");
    // Its rows are told one by one as the player walks them.
    QTest::newRow("high-score table") << Place::Table << QString();
    QTest::newRow("rules") << Place::Rules
                           << QStringLiteral("Rules are very simple: Click on a square. This square, top square, left "
                                             "square, right square, down square will change. You need to fill ALL the "
                                             "squares with balls.");
    // The captions of the two links are not among these words, as wordsHeardWithWindow() takes
    // only labels without relations.
    QTest::newRow("about") << Place::About
                           << QStringLiteral("Idea, pictures and program by the Kelvane author Thanks for help in "
                                             "creating this program : every player who sent a puzzle");
}

void TestAccessibility::windowsSayTheirWordsOnce()
{
    QFETCH(Place, place);
    QFETCH(QString, words);
    QWidget *focus = meet(place);
    QAccessibleInterface *window = accessibleOf(focus->window());
    // An alert is read by other rules in wordsHeardWithWindow(), so the expected words hold only
    // if the window is a dialog.
    QCOMPARE(window->role(), QAccessible::Dialog);
    QVERIFY(!window->text(QAccessible::Name).isEmpty());
    // From Qt 6.8 on, the helper gives a dialog's description twice. Words expected once must
    // therefore come from labels there, with the window's description left empty.
    QCOMPARE(wordsHeardWithWindow(window), words);
    // Heard, not seen: the entry shows the one text it always showed.
    if (place == Place::NameEntry) {
        QStringList seen;
        for (const QLabel *label : Form2->findChildren<QLabel *>()) {
            // A label of no size can count as visible to Qt though it shows nothing, so it is left
            // out. The sentence meant for the reader must not turn up in this list.
            if (label->isVisible() && !label->rect().isEmpty())
                seen << label->text();
        }
        QCOMPARE(seen, QStringList { QStringLiteral("Insert You Name") });
    }
}

void TestAccessibility::linksTellWhereTheyLead_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("caption");
    QTest::newRow("e-mail") << Place::EmailLink << "kelvane@example.org" << kEmailLink << "E-MAIL :";
    // The caption is compared exactly, so the space at its end counts.
    QTest::newRow("home page") << Place::HomePageLink << "www.example.org/kelvane" << kHomePageLink
                               << "Ofiicial page of the game : ";
}

void TestAccessibility::linksTellWhereTheyLead()
{
    QFETCH(Place, place);
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(QString, caption);
    openAbout();

    QAccessibleInterface *about = accessibleOf(Form3);
    QCOMPARE(about->role(), QAccessible::Dialog);
    QCOMPARE(about->text(QAccessible::Name), QStringLiteral("About The Kelvane"));

    QAccessibleInterface *iface = accessibleOf(link(place));
    QVERIFY(iface);
    QCOMPARE(iface->parent(), about);
    QCOMPARE(iface->role(), QAccessible::Link);
    // Where it leads, the text it shows within; said once, with no description to say it again.
    QCOMPARE(iface->text(QAccessible::Name), target);
    QVERIFY(target.contains(text));
    QCOMPARE(iface->text(QAccessible::Description), QString());
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->state().linked);
    QCOMPARE(labelsOf(iface), QStringList { caption });
    QAccessibleHyperlinkInterface *hyperlink = iface->hyperlinkInterface();
    QVERIFY(hyperlink);
    // Here the two are kept apart: the anchor target is the full address, the anchor only the text
    // on screen.
    QCOMPARE(hyperlink->anchorTarget(), target);
    QCOMPARE(hyperlink->anchor(), text);

    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_fixture->recorder.links, QStringList { target });

    // Like a click, nothing while the window is disabled.
    Form3->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Still the one entry from the first press; a second would mean that the action got through to
    // a disabled window.
    QCOMPARE(m_fixture->recorder.links.size(), 1);
}

void TestAccessibility::linkFocusFrameOnlyForTheKeyboard()
{
    openAbout();
    ClickableLabel *email = Form3->Label1;
    ClickableLabel *page = Form3->Label9;
    const auto look = [](QWidget *widget) { return widget->grab().toImage(); };

    // Shown: whatever holds the focus, no frame.
    const QImage emailShown = look(email);
    const QImage pageShown = look(page);
    // The focus may be on either link or nowhere when the window opens, so it is taken from
    // whichever widget has it.
    QWidget *focusAtShow = QApplication::focusWidget();
    if (focusAtShow)
        focusAtShow->clearFocus();
    QCOMPARE(look(email), emailShown);
    QCOMPARE(look(page), pageShown);
    // The pictures did not change when the focus went, so they hold no frame and can serve as the
    // plain look in all that follows.
    const QImage emailPlain = emailShown;
    const QImage pagePlain = pageShown;

    // Tab: a frame on the link that has the keyboard, and only there.
    tabTo(page);
    // Without this stop, a Tab that never arrived would be reported again as a wrong picture.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(look(page) != pagePlain);
    QCOMPARE(look(email), emailPlain);
    tabTo(email);
    QVERIFY(look(email) != emailPlain);
    QCOMPARE(look(page), pagePlain);

    // A click takes the frame away, on the clicked link and on the one that had the keyboard.
    QTest::mouseClick(page, Qt::LeftButton);
    QCOMPARE(look(page), pagePlain);
    QCOMPARE(look(email), emailPlain);
    // Tab brings the frame back for the second case, in which the clicked link is the very one
    // that has it.
    tabTo(email);
    QVERIFY(look(email) != emailPlain);
    QTest::mouseClick(email, Qt::LeftButton);
    QCOMPARE(look(email), emailPlain);
    // The two clicks also followed the links, the home page first. Moving the focus with Tab must
    // have opened none.
    QCOMPARE(m_fixture->recorder.links, (QStringList { kHomePageLink, kEmailLink }));

    // Left with a frame, the window comes back without one.
    tabTo(page);
    QVERIFY(look(page) != pagePlain);
    // The same two label objects are looked at after the window is reopened, so a frame remembered
    // in them would show.
    QVERIFY(Form3->close());
    Form1->ABOUT1->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form3));
    QCOMPARE(look(page), pagePlain);
    QCOMPARE(look(email), emailPlain);
}

void TestAccessibility::heldKeyOpensALinkOnce()
{
    openAbout();
    tabTo(Form3->Label1);
    if (QTest::currentTestFailed())
        return;
    enum : int { Repeats = 5 };
    // Six presses in all: the one at i = 0 is the key going down, those at 1 to 5 are marked as
    // auto-repeat.
    for (int i = 0; i <= Repeats; ++i) {
        // Made by hand because QTest::keyClick() releases the key after each press and cannot mark
        // a press as a repeat. No release is sent here, just as with a key held down.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), i > 0);
        QApplication::sendEvent(Form3->Label1, &press);
    }
    // One entry for six events: the repeats must be ignored, or a held key would open the link
    // again and again.
    QCOMPARE(m_fixture->recorder.links, QStringList { kEmailLink });
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
