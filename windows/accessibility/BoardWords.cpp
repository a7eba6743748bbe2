/*
 * Composes the sentences spoken about the board. The functions only return translated text,
 * leaving the speaking to the caller, and every count of clicks is worded by clickCount().
 */
#include "accessibility/BoardWords.h"

#include <QCoreApplication>

namespace {

// Translations are looked up under the context "BoardWords", so they must be filed there.
QString tr(const char *text)
{
    return QCoreApplication::translate("BoardWords", text);
}

QString clickCount(int clicks)
{
    // Only 1 is singular; 0 gives "0 clicks".
    return clicks == 1 ? tr("1 click") : tr("%1 clicks").arg(clicks);
}

} // namespace

namespace BoardWords {

QString mainWindowHint()
{
    return tr("Press F2 to start a new game.");
}

QString newGame(const QString &levelCaption, int boardSize, const QString &firstCellName)
{
    if (firstCellName.isEmpty())
        return tr("New game: %1, %2 by %2.").arg(levelCaption).arg(boardSize);
    // One arg() fills both %2 markers: size 5 reads "5 by 5".
    return tr("New game: %1, %2 by %2. %3.").arg(levelCaption).arg(boardSize).arg(firstCellName);
}

QString levelChosen(const QString &levelCaption, int boardSize)
{
    return tr("Level: %1, %2 by %2. %3").arg(levelCaption).arg(boardSize).arg(mainWindowHint());
}

QString resultsCleared()
{
    return tr("High scores cleared.");
}

QString click(bool ball, int clicks)
{
    return tr("%1, %2.").arg(ball ? tr("ball") : tr("empty"), clickCount(clicks));
}

QString clicks(int clicks)
{
    return clickCount(clicks) + u'.';
}

QString solved(int clicks)
{
    return tr("Board solved in %1.").arg(clickCount(clicks));
}

// Expects an arrow key: whatever is not Left, Right or Up is answered as the bottom edge.
QString edge(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return tr("Left edge.");
    case Qt::Key_Right:
        return tr("Right edge.");
    case Qt::Key_Up:
        return tr("Top edge.");
    default:
        return tr("Bottom edge.");
    }
}

QString chooseACellFirst()
{
    return tr("Press an arrow key to choose a cell first.");
}

} // namespace BoardWords
