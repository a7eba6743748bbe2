#include "Unit1.h"

#include "look/Assets.h"
#include "accessibility/BoardWords.h"
#include "accessibility/SpokenNote.h"
#include "keys/BoardKeys.h"
#include "keys/MenuKeys.h"
#include "keys/ShortcutOfferedOnce.h"
#include "Forms.h"
#include "Levels.h"
#include "look/Look.h"
#include "look/MenuBarLook.h"
#include "MainWindowProtocol.h"
#include "MessageBeep.h"
#include "controls/Picture.h"
#include "SaveFailureQuestion.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "look/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <iterator>
#include <limits>

namespace {

const QPoint kPosition { 204, 126 };
const QSize kOuterSize { 585, 420 };
const QPoint kSidePicturePosition { 0, 16 };
const QPoint kCounterPosition { 8, 344 };
const QString kCounterPrefix = QStringLiteral("Number of clicks :");
const QString kCounterSuffix = QString(10, u' ');

// Where cell (1, 1) goes for a level. The three small boards sit at a fixed distance from the
// side picture's height, the two large ones at fixed places.
struct BoardOrigin
{
    bool fromSidePictureHeight;
    int left;
    int top;
};

// The level items in menu order, each with its handler and its board's origin; the board size
// and the caption come from the level of the same place in levels().
struct LevelItem
{
    QAction *TForm1::*item;
    const char *objectName;
    void (TForm1::*handler)();
    BoardOrigin origin;
};
constexpr LevelItem kLevelItems[] = {
    { &TForm1::Novice1, "Novice1", &TForm1::Novice1Click, { true, -90, 90 } },
    { &TForm1::Advanced1, "Advanced1", &TForm1::Advanced1Click, { true, -60, 70 } },
    { &TForm1::Professional1, "Professional1", &TForm1::Professional1Click, { true, -50, 50 } },
    { &TForm1::Master1, "Master1", &TForm1::Master1Click, { false, 250, 25 } },
    { &TForm1::GrandMaster1, "GrandMaster1", &TForm1::GrandMaster1Click, { false, 210, 10 } },
};
static_assert(std::size(kLevelItems) == kLevelCount,
              "each level needs its item here, with its handler and board origin, in the order of levels()");

} // namespace

TForm1::TForm1()
{
    setWindowTitle(QStringLiteral("Kelvane"));
    setObjectName(QStringLiteral("Form1"));
    buildControls();
    buildMenu();
    FormCreate();
    WindowPlacement::setOuterGeometry(this, kPosition, kOuterSize);
}

QString TForm1::initialCounterText()
{
    return kCounterPrefix + QStringLiteral("  ");
}

void TForm1::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAccessibleName(tr("Board"));
    // Heard when the window comes up: the menu bar alone does not tell a new player how to begin.
    setAccessibleDescription(BoardWords::mainWindowHint());
    client->setFont(Look::font(Look::sansSerif, Look::DefaultFontPixels));
    setCentralWidget(client);

    // The pictures of these three are loaded at the first new game, the first time they are needed.
    Image1 = new Picture(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(kSidePicturePosition);

    Image2 = new Picture(client);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setStretch(true);
    Image2->setGeometry(502, 64, 50, 50);

    Image3 = new Picture(client);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setStretch(true);
    Image3->setGeometry(50, 48, 50, 50);

    m_boardKeys = new BoardKeys(
        m_cellTable, [this] { return m_game.rowCount(); }, [this](BoardCell *cell) { I1Click(cell); }, this);
    for (int i = 0; i < CellTableSize; ++i) {
        for (int j = 0; j < CellTableSize; ++j) {
            auto *cell = new BoardCell(i + 1, j + 1, client);
            cell->setObjectName(QStringLiteral("I%1").arg(CellTableSize * i + j + 1));
            cell->setCursor(Qt::PointingHandCursor);
            // Reachable from the keyboard only, so a mouse click leaves no focus frame behind.
            cell->setFocusPolicy(Qt::TabFocus);
            m_boardKeys->watch(cell);
            connect(cell, &Picture::clicked, this, [this, cell] { I1Click(cell); });
            m_cellTable[i][j] = cell;
        }
    }

    Label1 = new QLabel(initialCounterText(), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Look::setTextColour(Label1, Look::teal);
    Label1->move(kCounterPosition);

    for (QWidget *control : client->findChildren<QWidget *>())
        control->hide();
    m_note = new SpokenNote(client);
    wireBoardSpeech();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(SplashDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(WinPauseMs);
    // A coarse timer may fire up to five per cent early; the pause after a win is three seconds.
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

void TForm1::wireBoardSpeech()
{
    connect(m_boardKeys, &BoardKeys::framedInPlace, this, [this](BoardCell *cell) {
        m_note->say(cell->accessibleName());
    });
    connect(m_boardKeys, &BoardKeys::edgeReached, this, [this](BoardCell *, int key) {
        m_note->say(BoardWords::edge(key));
    });
    connect(m_boardKeys, &BoardKeys::clickRefused, this, [this](BoardCell *) {
        m_note->say(BoardWords::chooseACellFirst());
    });
}

// Everything the board needs that nobody sees before the first new game: the side picture (whose
// height places the small boards), the cell pictures scaled once to the screen's pixels, and the
// counter sized once for the longest count it can show, so that a click only changes its text.
void TForm1::prepareBoardPictures()
{
    if (!m_ballCell.isNull())
        return;
    Image1->setPicture(Assets::picture(Assets::sidePicture));
    Image2->setPicture(Assets::picture(Assets::ball));
    Image3->setPicture(Assets::picture(Assets::empty));
    m_ballCell = cellPicture(Image2->picture());
    m_emptyCell = cellPicture(Image3->picture());

    const QString shown = Label1->text();
    Label1->setText(kCounterPrefix + QString::number(std::numeric_limits<std::int32_t>::min()) + kCounterSuffix);
    Label1->adjustSize();
    Label1->setText(shown);
}

QPixmap TForm1::cellPicture(const QPixmap &source) const
{
    const qreal ratio = devicePixelRatioF();
    const int pixels = qRound(CellSize * ratio);
    QPixmap scaled = source.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

void TForm1::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    new ShortcutOfferedOnce(bar);

    QMenu *file = bar->addMenu(QStringLiteral("File"));
    Newgame1 = file->addAction(QStringLiteral("New game..."), this, &TForm1::Newgame1Click);
    Newgame1->setShortcut(Qt::Key_F2);
    file->addSeparator();
    Highscores1 = file->addAction(QStringLiteral("High scores..."), this, &TForm1::Highscores1Click);
    Highscores1->setShortcut(Qt::Key_F3);
    file->addSeparator();
    EXITAltF41 = file->addAction(QStringLiteral("EXIT"), this, &TForm1::EXITAltF41Click);
    EXITAltF41->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    QMenu *options = bar->addMenu(QStringLiteral("Options"));
    Youcurrentskill1 = options->addMenu(QStringLiteral("You current skill..."));
    Youcurrentskill1->setObjectName(QStringLiteral("Youcurrentskill1"));
    for (int index = 0; index < kLevelCount; ++index) {
        const LevelItem &level = kLevelItems[index];
        QAction *&item = this->*level.item;
        item = Youcurrentskill1->addAction(QLatin1String(levels()[index].menuCaption), this, level.handler);
        item->setObjectName(QLatin1String(level.objectName));
        item->setCheckable(true);
    }
    Novice1->setChecked(true);
    options->addSeparator();
    ClearResults1 = options->addAction(QStringLiteral("Clear Results"), this, &TForm1::ClearResults1Click);

    QMenu *help = bar->addMenu(QStringLiteral("Help"));
    Rules1 = help->addAction(QStringLiteral("Rules"), this, &TForm1::Rules1Click);
    help->addSeparator();
    ABOUT1 = help->addAction(QStringLiteral("ABOUT GAME"), this, &TForm1::ABOUT1Click);

    const std::pair<QAction *, const char *> names[] = {
        { Newgame1, "Newgame1" }, { Highscores1, "Highscores1" }, { EXITAltF41, "EXITAltF41" },
        { ClearResults1, "ClearResults1" }, { Rules1, "Rules1" }, { ABOUT1, "ABOUT1" },
    };
    for (const auto &[item, name] : names)
        item->setObjectName(QLatin1String(name));

    new MenuKeys(bar);
    highlightTitleForKeyboard(bar);
}

void TForm1::FormCreate()
{
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    // Wayland compositors match our windows to the desktop entry by this name (icon, name, pinning).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.kelvane"));
    QApplication::setWindowIcon(Assets::programIcon());
    Timer1->start();
    Look::setBackground(centralWidget(), Look::none);
    // A disabled main window waits for an answer elsewhere; it must not turn grey meanwhile.
    Look::keepLookWhenDisabled(this);
    m_game.setLevel(Game::StartBoardSize);

    for (const auto &row : m_cellTable) {
        for (BoardCell *cell : row) {
            cell->setStretch(true);
            cell->resize(CellSize, CellSize);
        }
    }
}

void TForm1::selectLevel(const QAction *chosen)
{
    // The keyboard must not stay behind on a cell no longer shown.
    if (auto *focused = qobject_cast<BoardCell *>(QApplication::focusWidget()))
        focused->clearFocus();
    for (const auto &row : m_cellTable)
        for (BoardCell *cell : row)
            cell->hide();
    for (int index = 0; index < kLevelCount; ++index) {
        QAction *item = this->*kLevelItems[index].item;
        if (item == chosen)
            m_game.setLevel(levels()[index].boardSize);
        item->setChecked(item == chosen);
    }
    // Nothing on the hidden board speaks for itself: the player hears the level and how to go on.
    const Level *level = levelForBoardSize(m_game.rowCount());
    m_note->say(BoardWords::levelChosen(level ? QLatin1String(level->menuCaption) : QString(), m_game.rowCount()));
}

// Each finds its level by its item, so no handler counts places in the table.
void TForm1::Novice1Click() { selectLevel(Novice1); }
void TForm1::Advanced1Click() { selectLevel(Advanced1); }
void TForm1::Professional1Click() { selectLevel(Professional1); }
void TForm1::Master1Click() { selectLevel(Master1); }
void TForm1::GrandMaster1Click() { selectLevel(GrandMaster1); }

QPoint TForm1::boardOrigin() const
{
    int index = 0;
    while (index < kLevelCount - 1 && !(this->*kLevelItems[index].item)->isChecked())
        ++index;
    const BoardOrigin &origin = kLevelItems[index].origin;
    const int left = origin.fromSidePictureHeight ? Image1->height() + origin.left : origin.left;
    return { left, origin.top };
}

void TForm1::Newgame1Click()
{
    QCoreApplication::processEvents();
    prepareBoardPictures();
    Image1->show();
    Label1->show();

    const QPoint origin = boardOrigin();
    m_game.newGame();
    centralWidget()->setAccessibleDescription(QString());

    const int n = m_game.rowCount();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            showCellState(r, c);
            cellControl(r, c)->show();
        }
    }

    for (const auto &row : m_cellTable)
        row[0]->move(origin.x(), row[0]->y());
    for (int r = 1; r <= n; ++r) {
        for (int c = 2; c <= n; ++c)
            cellControl(r, c)->move(cellControl(r, c - 1)->x() + CellPitch, cellControl(r, c)->y());
        for (int c = 1; c <= n; ++c)
            cellControl(r, c)->move(cellControl(r, c)->x(), origin.y() + (r - 1) * CellPitch);
    }

    // The keyboard starts in the top-left corner, without a frame: the first arrow puts it up,
    // so a mouse player sees none. A screen-reader player hears the game and where they are.
    BoardCell *first = cellControl(1, 1);
    if (isActiveWindow())
        first->setFocus(Qt::OtherFocusReason);
    const Level *level = levelForBoardSize(n);
    m_note->say(BoardWords::newGame(level ? QLatin1String(level->menuCaption) : QString(), n,
                                    kReaderStaysOnTheCell ? QString() : first->accessibleName()));
}

void TForm1::refreshPictures()
{
    const int n = m_game.rowCount();
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            showCellState(r, c);
}

void TForm1::showCellState(int r, int c)
{
    const bool ball = m_game.cell(r, c) == Game::Ball;
    cellControl(r, c)->showState(ball, ball ? m_ballCell : m_emptyCell);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (!m_boardKeys->windowKeyPressed(event))
        QMainWindow::keyPressEvent(event);
}

void TForm1::I1Click(Picture *sender)
{
    bool won = false;
    const int n = m_game.rowCount();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (cellControl(r, c) != sender)
                continue;
            m_game.applyMove(r, c);
            refreshPictures();
            if (m_game.winTest()) {
                won = true;
                MessageBeep();
                Timer2->start();
                MainWindowProtocol::lock();
            }
        }
    }
    const std::int32_t clicks = m_game.countClick();
    Label1->setText(kCounterPrefix + QString::number(clicks) + kCounterSuffix);
    // The board turns insensitive for three seconds after a win: the description tells why.
    if (won)
        centralWidget()->setAccessibleDescription(tr("Board solved in %n clicks.", nullptr, clicks));
    auto *cell = qobject_cast<BoardCell *>(sender);
    if (won) {
        if (!kReaderStaysOnTheCell)
            m_note->say(BoardWords::solved(clicks));
    } else if (cell && cell->row() <= n && cell->column() <= n) {
        m_note->say(kReaderStaysOnTheCell
                        ? BoardWords::clicks(clicks)
                        : BoardWords::click(m_game.cell(cell->row(), cell->column()) == Game::Ball, clicks));
    }
}

void TForm1::Timer1Timer()
{
    // An error box at start-up runs its own event loop before the main window is up; the title
    // picture waits for the main window, so that it can cover it. It waits for the window system to
    // have it on the screen, too: a Wayland compositor places a window with a parent over that
    // parent only once the parent stands somewhere.
    if (!isVisible() || !windowHandle() || !windowHandle()->isExposed())
        return;
    zastavka->show();
    MainWindowProtocol::lock(zastavka);
    Timer1->stop();
}

void TForm1::Timer2Timer()
{
    MainWindowProtocol::lock(Form2);
    Form2->show();
    Form2->showNameEntry();
    Timer2->stop();
}

void TForm1::Highscores1Click()
{
    // Locked first: disabling the main window moves its keyboard focus, and Qt's Wayland plugin asks
    // the compositor to activate the focus window whenever the focus moves. Asked after the table's,
    // that request would win (GNOME's compositor grants both, in order) and leave the table without
    // the keyboard.
    MainWindowProtocol::lock(Form2);
    // Given the keyboard too: where no window manager hands a new window the keyboard, Escape would
    // otherwise reach only the locked main window.
    WindowPlacement::bringToFront(Form2);
}

void TForm1::ClearResults1Click()
{
    Form2->clearResults();
    m_note->say(BoardWords::resultsCleared());
}

void TForm1::Rules1Click()
{
    WindowPlacement::bringToFront(Form5);
    Form5->setFocus();
}

void TForm1::ABOUT1Click()
{
    WindowPlacement::bringToFront(Form3);
}

void TForm1::EXITAltF41Click()
{
    MainWindowProtocol::closeByProgram();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MainWindowProtocol::activated();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Refused while locked unless the program itself is leaving; the refusal leaves every window as
    // it is, so nothing is destroyed or made again under the player.
    if (!MainWindowProtocol::mayClose())
        event->ignore();
    else if (FormClose())
        event->accept();
    else
        event->ignore();
}

// Saves the table on every way out. If the save fails the player decides: try again,
// leave without saving, or stay in the game with the table still in memory.
bool TForm1::FormClose()
{
    for (;;) {
        try {
            Form2->saveResults();
            return true;
        } catch (const std::exception &error) {
            switch (askAfterFailedSave(error)) {
            case SaveFailureChoice::Retry:
                continue;
            case SaveFailureChoice::QuitWithoutSaving:
                return true;
            case SaveFailureChoice::StayOpen:
                return false;
            }
        }
    }
}
