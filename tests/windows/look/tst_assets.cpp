#include "look/Assets.h"
#include "look/TitlePixels.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include <algorithm>

// The pictures as the program carries them, against the files they are made from.
class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void titlePictureShowsTheJpegsPixels();
    void titlePictureIsNotCopied();
    void windowIconHasTheSizesWindowManagersDraw();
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

void TestAssets::windowIconHasTheSizesWindowManagersDraw()
{
    const QIcon icon = Assets::programIcon();
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize> { QSize(16, 16), QSize(32, 32) }));
    // The 32-pixel one is the 16-colour original.
    QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(QStringLiteral(":/assets/icon.png")).convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
