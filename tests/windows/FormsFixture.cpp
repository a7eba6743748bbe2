/*
 * Runs the real windows in a temporary working directory with their platform calls going to the
 * recorder. The static helpers reach the windows through the Form1 global, so they work only
 * between createWindows() or startGame() and closeWindows(), which the destructor calls as well.
 */
#include "FormsFixture.h"

#include "Fonts.h"
#include "Forms.h"
#include "controls/Picture.h"
#include "ResultsFile.h"
#include "Unit1.h"
#include "Unit4.h"

#include <QtTest>

FormsFixture::FormsFixture()
    : m_previousDir(QDir::currentPath())
{
    installFontSubstitutes();
    QDir::setCurrent(m_workDir.path());
    setPlatformObserver(&recorder);
}

FormsFixture::~FormsFixture()
{
    // The windows go first, while the recorder and the temporary directory are still in place.
    closeWindows();
    setPlatformObserver(nullptr);
    // Left before the member m_workDir is destroyed and removes the directory.
    QDir::setCurrent(m_previousDir);
}

QString FormsFixture::resultsPath() const
{
    return m_workDir.filePath(QString::fromLatin1(kResultsFileName));
}

void FormsFixture::createWindows()
{
    createForms();
    Form1->show();
}

void FormsFixture::startGame()
{
    createWindows();
    QTRY_VERIFY(zastavka->isVisible());
    QTest::mouseClick(zastavka->Image1, Qt::LeftButton);
    QVERIFY(Form1->isEnabled());
}

void FormsFixture::closeWindows()
{
    destroyForms();
}

Picture *FormsFixture::cell(int r, int c)
{
    return Form1->cellControl(r, c);
}

void FormsFixture::clickCell(int r, int c)
{
    QTest::mouseClick(cell(r, c), Qt::LeftButton);
}

void FormsFixture::winBeginnerGame()
{
    Form1->Novice1->trigger();
    Form1->Newgame1->trigger();
    for (const auto &[r, c] : { std::pair { 1, 2 }, { 2, 1 }, { 2, 3 }, { 3, 2 } })
        clickCell(r, c);
}

bool FormsFixture::showsBall(const Picture *cell)
{
    // Scaled to the cell's size first, because QImage compares size and pixels.
    const QImage ball = Form1->Image2->picture()
                            .scaled(TForm1::CellSize, TForm1::CellSize, Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation)
                            .toImage();
    return cell->picture().toImage() == ball;
}
