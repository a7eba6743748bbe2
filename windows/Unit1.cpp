#include "Unit1.h"

#include "Assets.h"
#include "Forms.h"
#include "Levels.h"
#include "Look.h"
#include "MessageBeep.h"
#include "Picture.h"
#include "SaveFailureQuestion.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

#include <limits>

namespace {

const QPoint kPosition { 204, 126 };
const QSize kOuterSize { 585, 420 };
const QPoint kSidePicturePosition { 0, 16 };
const QPoint kCounterPosition { 8, 344 };
const QString kCounterPrefix = QStringLiteral("Number of clicks :");
const QString kCounterSuffix = QString(10, u' ');

// Where cell (1, 1) goes for each level, in menu order. The three small boards sit at a fixed
// distance from the side picture's height, the two large ones at fixed places.
struct BoardOrigin
{
    bool fromSidePictureHeight;
    int left;
    int top;
};
const BoardOrigin kBoardOrigins[kLevelCount] = {
    { true, -90, 90 },
    { true, -60, 70 },
    { true, -50, 50 },
    { false, 250, 25 },
    { false, 210, 10 },
};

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
    client->setFont(Look::font(Look::sansSerif, Look::DefaultFontPixels));
    setCentralWidget(client);

    Image1 = new Picture(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(kSidePicturePosition);
    Image1->setPicture(Assets::picture(Assets::sidePicture));

    Image2 = new Picture(client);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setStretch(true);
    Image2->setGeometry(502, 64, 50, 50);
    Image2->setPicture(Assets::picture(Assets::ball));

    Image3 = new Picture(client);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setStretch(true);
    Image3->setGeometry(50, 48, 50, 50);
    Image3->setPicture(Assets::picture(Assets::empty));

    for (int number = 1; number <= CellTableSize * CellTableSize; ++number) {
        auto *cell = new Picture(client);
        cell->setObjectName(QStringLiteral("I%1").arg(number));
        cell->setCursor(Qt::PointingHandCursor);
        // Reachable from the keyboard only, so a mouse click leaves no focus frame behind.
        cell->setFocusPolicy(Qt::TabFocus);
        cell->installEventFilter(this);
        connect(cell, &Picture::clicked, this, [this, cell] { I1Click(cell); });
    }

    Label1 = new QLabel(initialCounterText(), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Look::setTextColour(Label1, Look::teal);
    Label1->move(kCounterPosition);
    // Sized once for the longest count it can show, so a click only changes its text.
    Label1->setText(kCounterPrefix + QString::number(std::numeric_limits<std::int32_t>::min()) + kCounterSuffix);
    Label1->adjustSize();
    Label1->setText(initialCounterText());

    for (QWidget *control : client->findChildren<QWidget *>())
        control->hide();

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

    // Scaled once here, to the screen's pixels: a click then only hands the cells copies of these two.
    m_ballCell = cellPicture(Image2->picture());
    m_emptyCell = cellPicture(Image3->picture());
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
    Novice1 = Youcurrentskill1->addAction(QStringLiteral("Beginner"), this, &TForm1::Novice1Click);
    Advanced1 = Youcurrentskill1->addAction(QStringLiteral("Advanced"), this, &TForm1::Advanced1Click);
    Professional1 = Youcurrentskill1->addAction(QStringLiteral("Professional"), this, &TForm1::Professional1Click);
    Master1 = Youcurrentskill1->addAction(QStringLiteral("Master"), this, &TForm1::Master1Click);
    GrandMaster1 = Youcurrentskill1->addAction(QStringLiteral("Grand Master"), this, &TForm1::GrandMaster1Click);
    m_levelItems = { Novice1, Advanced1, Professional1, Master1, GrandMaster1 };
    for (QAction *item : m_levelItems)
        item->setCheckable(true);
    Novice1->setChecked(true);
    options->addSeparator();
    ClearResults1 = options->addAction(QStringLiteral("Clear Results"), this, &TForm1::ClearResults1Click);

    QMenu *help = bar->addMenu(QStringLiteral("Help"));
    Rules1 = help->addAction(QStringLiteral("Rules"), this, &TForm1::Rules1Click);
    help->addSeparator();
    ABOUT1 = help->addAction(QStringLiteral("ABOUT GAME"), this, &TForm1::ABOUT1Click);

    const std::pair<QAction *, const char *> names[] = {
        { Newgame1, "Newgame1" }, { Highscores1, "Highscores1" }, { EXITAltF41, "EXITAltF41" },
        { Novice1, "Novice1" }, { Advanced1, "Advanced1" }, { Professional1, "Professional1" },
        { Master1, "Master1" }, { GrandMaster1, "GrandMaster1" }, { ClearResults1, "ClearResults1" },
        { Rules1, "Rules1" }, { ABOUT1, "ABOUT1" },
    };
    for (const auto &[item, name] : names)
        item->setObjectName(QLatin1String(name));
}

void TForm1::FormCreate()
{
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setWindowIcon(Assets::programIcon());
    Timer1->start();
    Look::setBackground(centralWidget(), Look::none);
    // A disabled main window waits for an answer elsewhere; it must not turn grey meanwhile.
    Look::keepLookWhenDisabled(this);
    m_cellPitch = CellPitch;
    m_boardTop = BoardTopBeforeFirstGame;
    m_game.setLevel(Game::StartBoardSize);

    for (int i = 0; i < CellTableSize; ++i) {
        for (int j = 0; j < CellTableSize; ++j) {
            const QString name = QStringLiteral("I%1").arg(CellTableSize * i + j + 1);
            m_cellTable[i][j] = centralWidget()->findChild<Picture *>(name, Qt::FindDirectChildrenOnly);
        }
    }
    for (const auto &row : m_cellTable) {
        for (Picture *cell : row) {
            cell->setStretch(true);
            cell->resize(CellSize, CellSize);
        }
    }
}

void TForm1::selectLevel(QAction *item, int n)
{
    for (const auto &row : m_cellTable)
        for (Picture *cell : row)
            cell->hide();
    m_game.setLevel(n);
    for (QAction *other : m_levelItems)
        other->setChecked(other == item);
}

void TForm1::Novice1Click() { selectLevel(Novice1, levels()[0].boardSize); }
void TForm1::Advanced1Click() { selectLevel(Advanced1, levels()[1].boardSize); }
void TForm1::Professional1Click() { selectLevel(Professional1, levels()[2].boardSize); }
void TForm1::Master1Click() { selectLevel(Master1, levels()[3].boardSize); }
void TForm1::GrandMaster1Click() { selectLevel(GrandMaster1, levels()[4].boardSize); }

QPoint TForm1::boardOrigin() const
{
    int index = 0;
    while (index < kLevelCount - 1 && !m_levelItems[index]->isChecked())
        ++index;
    const BoardOrigin &origin = kBoardOrigins[index];
    const int left = origin.fromSidePictureHeight ? Image1->height() + origin.left : origin.left;
    return { left, origin.top };
}

void TForm1::Newgame1Click()
{
    QCoreApplication::processEvents();
    Image1->show();
    Label1->show();

    const QPoint origin = boardOrigin();
    m_boardTop = origin.y();
    m_game.newGame();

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
            cellControl(r, c)->move(cellControl(r, c - 1)->x() + m_cellPitch, cellControl(r, c)->y());
        for (int c = 1; c <= n; ++c)
            cellControl(r, c)->move(cellControl(r, c)->x(), m_boardTop + (r - 1) * m_cellPitch);
    }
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
    Picture *cell = cellControl(r, c);
    const bool ball = m_game.cell(r, c) == Game::Ball;
    const QPixmap &picture = ball ? m_ballCell : m_emptyCell;
    // A click changes at most five cells; the others already show the right picture and name.
    if (cell->picture().cacheKey() == picture.cacheKey() && !cell->accessibleName().isEmpty())
        return;
    cell->setPicture(picture);
    // What a screen reader says of the cell: where it is and what it holds.
    const QString state = ball ? tr("ball") : tr("empty");
    cell->setAccessibleName(tr("Row %1, column %2: %3").arg(r).arg(c).arg(state));
    cell->setAccessibleDescription(
        tr("Cell in row %1, column %2, holding %3. Clicking it flips it and its four neighbours.")
            .arg(r)
            .arg(c)
            .arg(ball ? tr("a ball") : tr("nothing")));
}

// Arrow keys walk the shown cells and Space or Enter clicks the one in focus, exactly as the mouse does.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto *cell = qobject_cast<Picture *>(watched);
    // Like the mouse, keys do nothing to the board of a disabled window.
    if (!cell || !cell->isEnabled())
        return QMainWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const int n = m_game.rowCount();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (cellControl(r, c) != cell)
                continue;
            switch (key) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                I1Click(cell);
                return true;
            case Qt::Key_Left:
                focusCell(r, c - 1);
                return true;
            case Qt::Key_Right:
                focusCell(r, c + 1);
                return true;
            case Qt::Key_Up:
                focusCell(r - 1, c);
                return true;
            case Qt::Key_Down:
                focusCell(r + 1, c);
                return true;
            default:
                return false;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // The first arrow key on a board with no cell in focus lands on the top-left cell.
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && !cellControl(1, 1)->isHidden()) {
        focusCell(1, 1);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::focusCell(int r, int c)
{
    const int n = m_game.rowCount();
    Picture *cell = cellControl(qBound(1, r, n), qBound(1, c, n));
    if (!cell->isHidden())
        cell->setFocus(Qt::TabFocusReason);
}

void TForm1::I1Click(Picture *sender)
{
    const int n = m_game.rowCount();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (cellControl(r, c) != sender)
                continue;
            m_game.applyMove(r, c);
            refreshPictures();
            if (m_game.winTest()) {
                MessageBeep();
                Timer2->start();
                setEnabled(false);
            }
        }
    }
    const std::int32_t clicks = m_game.countClick();
    Label1->setText(kCounterPrefix + QString::number(clicks) + kCounterSuffix);
}

void TForm1::Timer1Timer()
{
    // An error box at start-up runs its own event loop before the main window is up; the title
    // picture waits for the main window, so that it can cover it.
    if (!isVisible())
        return;
    zastavka->show();
    zastavka->raise();
    setEnabled(false);
    Timer1->stop();
}

void TForm1::Timer2Timer()
{
    setEnabled(false);
    Form2->show();
    Form2->showNameEntry();
    Timer2->stop();
}

void TForm1::Highscores1Click()
{
    Form2->show();
    setEnabled(false);
}

void TForm1::ClearResults1Click()
{
    Form2->clearResults();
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
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (FormClose())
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
