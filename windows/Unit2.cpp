#include "Unit2.h"

#include "keys/ClickKeys.h"
#include "ErrorBox.h"
#include "look/Look.h"
#include "ResultsFile.h"
#include "Game.h"
#include "Score.h"
#include "controls/StringGrid.h"
#include "MainWindowProtocol.h"
#include "SecondaryWindow.h"
#include "accessibility/LineEditAccessible.h"
#include "accessibility/DialogWords.h"
#include "accessibility/SpokenNote.h"
#include "controls/CodePageValidator.h"
#include "keys/AltNeverTypes.h"
#include "accessibility/StringGridAccessible.h"
#include "look/WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QSize kOuterSize { 544, 375 };
const QRect kGridGeometry { 24, 32, 497, 280 };
const QRect kLabelGeometry { 192, 120, 140, 24 };
const QRect kEditGeometry { 200, 152, 121, 21 };
const QRect kButtonGeometry { 224, 200, 75, 25 };
const QRect kRefusedGeometry { 24, 176, 497, 20 };
const QList<int> kColumnWidths { 24, 245, 56, 103, 60 };
const QStringList kHeaders { QString(), QStringLiteral("NAME"), QStringLiteral("Clicks"),
                             QStringLiteral("Level"), QStringLiteral("Score") };
enum : int { GridFontPixels = 13, LabelFontPixels = 19 };

} // namespace

TForm2::TForm2(const Game &game)
    : m_game(game)
    , m_results(QString::fromLatin1(kResultsFileName))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("W I N N E R ! ! !"));
    // The spaced-out caption would be spelt letter by letter.
    setAccessibleName(tr("Winner"));
    SecondaryWindow::setUp(this, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                                     | Qt::WindowCloseButtonHint);
    WindowPlacement::setOuterGeometry(this, pos(), kOuterSize, MainWindowProtocol::mainWindow());

    StringGrid1 = new StringGrid(GridColumns, GridRows, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(tr("High scores"));
    StringGrid1->setAccessibleColumnName(RankColumn, tr("Rank"));
    StringGrid1->setGeometry(kGridGeometry);
    StringGrid1->setColumnWidths(kColumnWidths);
    StringGrid1->setRowHeights(RowHeight);
    StringGrid1->setFont(Look::font(Look::handwriting, GridFontPixels, true));
    StringGrid1->setTextColour(Look::silver);
    StringGrid1->setCellBackground(Look::none);
    StringGrid1->setHeaderBackground(palette().color(QPalette::Button));
    connect(StringGrid1, &StringGrid::clicked, this, &TForm2::StringGrid1Click);

    Label1 = new QLabel(QStringLiteral("Insert You Name"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(kLabelGeometry);
    Label1->setFont(Look::font(Look::sansSerif, LabelFontPixels));
    Look::setTextColour(Label1, Look::teal);
    Label1->hide();

    Edit1 = new QLineEdit(QStringLiteral("Unknown"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(kEditGeometry);
    Edit1->hide();
    // The label names the box for screen readers.
    Label1->setBuddy(Edit1);
    speakAsOneRun(Edit1);
    Edit1->setValidator(new CodePageValidator(Edit1));
    new AltNeverTypes(Edit1);
    connect(Edit1, &QLineEdit::inputRejected, this, &TForm2::tellLetterRefused);
    offerNameAgain();

    m_refused = new QLabel(tr("The results file cannot keep that letter."), this);
    m_refused->setObjectName(QStringLiteral("RefusedLetter"));
    m_refused->setGeometry(kRefusedGeometry);
    m_refused->setAlignment(Qt::AlignCenter);
    Look::setTextColour(m_refused, Look::teal);
    m_refused->hide();
    m_note = new SpokenNote(this);
    // Heard with the window as the entry comes up: the win and what to do.
    m_entryWords = new DialogWords(this);
    m_entryWords->hide();

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(kButtonGeometry);
    BitBtn1->setFont(Look::font(Look::sansSerif, Look::DefaultFontPixels, true));
    BitBtn1->setDefault(true);
    BitBtn1->hide();
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);

    FormCreate();
}

void TForm2::FormCreate()
{
    for (int column = 0; column < GridColumns; ++column)
        StringGrid1->setCell(column, HeaderRow, kHeaders[column]);
    setDefaultRows();

    ResultsTable rows = tableRows();
    runGuarded([this, &rows] { m_results.load(rows); });
    // Rows read before a failure keep the file's values, the rest their defaults.
    setTableRows(rows);
}

void TForm2::setDefaultRows()
{
    const EntryTexts entry = defaultEntry();
    for (int row = 1; row <= kTableRows; ++row) {
        StringGrid1->setCell(1, row, entry[0]);
        StringGrid1->setCell(2, row, entry[1]);
        StringGrid1->setCell(RankColumn, row, QString::number(row));
        StringGrid1->setCell(3, row, entry[2]);
        StringGrid1->setCell(4, row, entry[3]);
    }
}

EntryTexts TForm2::entryAt(int row) const
{
    EntryTexts entry;
    for (int column = 0; column < kEntryColumns; ++column)
        entry[column] = StringGrid1->cell(column + 1, row);
    return entry;
}

ResultsTable TForm2::tableRows() const
{
    ResultsTable rows;
    for (int row = 1; row <= kTableRows; ++row)
        rows[row - 1] = entryAt(row);
    return rows;
}

void TForm2::setTableRows(const ResultsTable &rows)
{
    for (int row = 1; row <= kTableRows; ++row)
        setEntry(row, rows[row - 1]);
}

void TForm2::setEntry(int row, const EntryTexts &entry)
{
    for (int column = 0; column < kEntryColumns; ++column)
        StringGrid1->setCell(column + 1, row, entry[column]);
}

bool TForm2::isEntryMode() const
{
    return !BitBtn1->isHidden();
}

void TForm2::showNameEntry()
{
    if (Edit1->isUndoAvailable() || Edit1->selectedText() != Edit1->text())
        offerNameAgain();
    Label1->show();
    Edit1->show();
    m_refused->hide();
    BitBtn1->show();
    StringGrid1->hide();
    m_entryWords->setText(tr("Board solved in %n clicks. Type your name and press Enter.", nullptr,
                             m_game.clickCount()));
    m_entryWords->show();
    // The check mark is drawn when the button is first wanted: drawn at start, its curves brought in
    // a few hundred KiB of the maths library for a button most runs never show.
    if (BitBtn1->icon().isNull())
        BitBtn1->setIcon(Look::checkMarkGlyph());
    activateWindow();
    Edit1->setFocus();
}

// The last name is offered again, selected so that typing replaces it; setting it afresh also drops
// the box's undo history, which would otherwise grow with every win of a long run. It is done as the
// name is confirmed, not when the box comes back: a screen reader reads out a new selection at once,
// and would read the name before the window and again with the box; at the confirmation the new
// row, read next, cuts it short.
void TForm2::offerNameAgain()
{
    Edit1->setText(Edit1->text());
    Edit1->selectAll();
}

// A letter the results file would turn into '?' is not typed; the player is told the first time.
void TForm2::tellLetterRefused()
{
    if (!m_refused->isHidden())
        return;
    m_refused->show();
    m_note->say(m_refused->text());
}

void TForm2::BitBtn1Click()
{
    // One ranking per confirmation: the button is pressed only while it shows (a screen reader's
    // press action reaches a hidden one too).
    if (!isEntryMode())
        return;
    confirmName();
    presentReaderRow();
}

void TForm2::confirmName()
{
    Label1->hide();
    m_refused->hide();
    Edit1->hide();
    StringGrid1->show();
    BitBtn1->hide();
    // Hidden, the box and the button have nowhere to pass the keyboard on to, and the button would
    // keep it, clicking again at every Enter or Space. The window itself takes the keys now, and
    // they leave the table as a click does.
    setFocus(Qt::OtherFocusReason);
    m_entryWords->hide();

    const Score result = score(m_game.rowCount(), m_game.clickCount());
    const EntryTexts staged { Edit1->text(), QString::number(m_game.clickCount()),
                              QString::fromStdString(result.levelName), QString::number(result.value) };
    setEntry(kStagingRow, staged);
    offerNameAgain();

    runGuarded([this] {
        StagedRows rows;
        for (int row = 1; row <= kStagingRow; ++row)
            rows[row - 1] = entryAt(row);
        setTableRows(m_results.rankNewEntry(rows));
    });

    // A screen-reader player hears the new row, or the top of the table if it did not get in.
    m_readerRow = 1;
    for (int row = 1; row <= kTableRows; ++row) {
        if (entryAt(row) == staged) {
            m_readerRow = row;
            break;
        }
    }
}

bool TForm2::moveReaderRow(int key)
{
    int row = m_readerRow;
    switch (key) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        row = 1;
        break;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        row = kTableRows;
        break;
    default:
        return false;
    }
    m_readerRow = qBound(1, row, int(kTableRows));
    presentReaderRow();
    return true;
}

// Along a row the player hears one cell at a time, as a sighted player reads it under its header;
// the row keeps the column for the next Left or Right.
bool TForm2::moveReaderColumn(int key)
{
    int column = m_readerColumn;
    if (key == Qt::Key_Left)
        --column;
    else if (key == Qt::Key_Right)
        ++column;
    else
        return false;
    m_readerColumn = qBound(0, column, StringGrid1->columnCount() - 1);
    if (!isEntryMode() && isVisible())
        m_note->say(gridCellWords(StringGrid1, m_readerRow, m_readerColumn));
    return true;
}

// Said as a note rather than by moving the screen reader into the table: the game walks the rows
// itself, and a focus moved from the button to the window to a cell within a few milliseconds was
// taken for noise and not spoken at all.
void TForm2::presentReaderRow()
{
    if (isEntryMode() || !isVisible())
        return;
    QString words = gridRowWords(StringGrid1, m_readerRow);
    // Come up for viewing, the table is named before its first row.
    if (m_nameTable) {
        words = StringGrid1->accessibleName() + QStringLiteral(". ") + words;
        m_nameTable = false;
    }
    m_note->say(words);
}

void TForm2::StringGrid1Click()
{
    if (isEntryMode())
        return;
    leave();
    hide();
}

void TForm2::leave()
{
    MainWindowProtocol::handBack(this);
}

void TForm2::clearResults()
{
    setDefaultRows();
    m_results.clear();
}

void TForm2::saveResults()
{
    // Another copy of the game may have saved meanwhile; the table shows what the file now holds.
    setTableRows(m_results.save(tableRows()));
}

void TForm2::rankPendingEntry()
{
    if (isEntryMode())
        confirmName();
}

void TForm2::FormClose()
{
    leave();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // Closed from the window system during the entry, the win counts under the name in the box, as
    // with OK: an entry left open would come back at the next "High scores..." with that moment's
    // click count and board.
    if (isEntryMode())
        confirmName();
    FormClose();
    event->accept();
}

void TForm2::showEvent(QShowEvent *event)
{
    // Each showing is read from the top row.
    m_readerRow = 1;
    m_readerColumn = 0;
    m_nameTable = true;
    QWidget::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // Enter confirms the name from anywhere in the window, as a default button does in a dialog.
    if (isEntryMode() && confirmsLikeEnter(event)) {
        BitBtn1->click();
        return;
    }
    // A keyboard player leaves the table as a click on it does.
    if (!isEntryMode() && putsAwayLikeAClick(event)) {
        StringGrid1Click();
        return;
    }
    // A screen-reader player walks the rows; nothing on screen changes.
    if (!isEntryMode() && !(event->modifiers() & ~Qt::KeypadModifier)
        && (moveReaderRow(event->key()) || moveReaderColumn(event->key())))
        return;
    QWidget::keyPressEvent(event);
}

bool TForm2::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Come up for viewing, the table is read from its first row: once the activation is done, for
    // the keyboard comes to the window itself after it and is told of too. A window manager may
    // activate the window twice as it comes up; the row is said once.
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, [this] {
            if (m_nameTable)
                presentReaderRow();
        }, Qt::QueuedConnection);
    return handled;
}

void TForm2::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    StringGrid1Click();
}
