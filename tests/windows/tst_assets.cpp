#include "Assets.h"
#include "TitlePixels.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

// The pictures as the program carries them, against the files they are made from.
class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void titlePictureShowsTheJpegsPixels();
    void titlePictureIsNotCopied();
};

void TestAssets::titlePictureShowsTheJpegsPixels()
{
    // Decoded here as the program used to decode it at every start.
    const QImage jpeg = QImage(QStringLiteral(KELVANE_TITLE_JPEG)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!jpeg.isNull());
    QCOMPARE(Assets::titleImage(), jpeg);
    QCOMPARE(Assets::titlePicture().toImage().convertToFormat(QImage::Format_RGB32), jpeg);
    QCOMPARE(Assets::titlePicture().devicePixelRatio(), 1.0);
}

void TestAssets::titlePictureIsNotCopied()
{
    const auto *compiledIn = reinterpret_cast<const uchar *>(TitlePixels::pixels);
    QCOMPARE(Assets::titleImage().constBits(), compiledIn);
    const QPixmap picture = Assets::titlePicture();
    QCOMPARE(picture.toImage().constBits(), compiledIn);
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
