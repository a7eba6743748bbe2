// Plays through the real windows with the platform's own calls, for win-is-heard.sh to listen to:
// no platform observer is installed, so the win's beep goes out to the session's sound server.
// Each test function is one scene; the script runs them one at a time, recording each.

#include "FormsFixture.h"
#include "Forms.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QtTest>

#include <memory>

namespace {

// Longer than the pause between the winning click and the name entry, so both scenes last as
// long and the beep has had time to play out.
constexpr int kSceneMs = 4000;

} // namespace

class SoundScene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void winBeginnerGame();
    void clickWithoutWinning();

private:
    std::unique_ptr<FormsFixture> m_fixture;
};

void SoundScene::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    setPlatformObserver(nullptr);
    m_fixture->startGame();
}

void SoundScene::cleanup()
{
    m_fixture.reset();
}

void SoundScene::winBeginnerGame()
{
    FormsFixture::winBeginnerGame();
    QVERIFY(Form1->game().winTest());
    QTRY_VERIFY_WITH_TIMEOUT(Form2->isVisible(), kSceneMs);
}

void SoundScene::clickWithoutWinning()
{
    Form1->Novice1->trigger();
    Form1->Newgame1->trigger();
    // The corner and back: the board is where it started, never solved on the way.
    for (int i = 0; i < 4; ++i)
        FormsFixture::clickCell(1, 1);
    QVERIFY(!Form1->game().winTest());
    QTest::qWait(kSceneMs);
    QVERIFY(Form1->isEnabled());
    QVERIFY(!Form2->isVisible());
}

QTEST_MAIN(SoundScene)
#include "play_sound_scene.moc"
