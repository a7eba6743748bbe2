// Paints every picture Kelvane ships with and writes them to one folder.
//
// To rerun after changing a painter, from the top of the source tree:
//   cmake -S . -B build && cmake --build build --target kelvane-art
//   QT_QPA_PLATFORM=offscreen build/tools/art/kelvane-art assets
// Without an argument it writes into the source tree's assets/ folder.
// The output is the same on every run, so unchanged pictures give no git diff.

#include "CellPictures.h"
#include "IconPictures.h"
#include "PortraitPicture.h"
#include "SidePicture.h"
#include "TitlePicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <array>

namespace {

constexpr int kBallCellSide = 187;
constexpr int kEmptyCellSide = 50;
constexpr int kJpegQuality = 90;
constexpr int kHighDensity = 2;
constexpr int kIndexedIconSide = 32;
constexpr std::array kIconSides{16, 22, 24, 32, 48, 64, 128, 256};

bool save(const QImage &image, const QDir &dir, const QString &name, const char *format,
          int quality = -1)
{
    const QString path = dir.filePath(name);
    if (image.save(path, format, quality))
        return true;
    QTextStream(stderr) << "kelvane-art: could not write " << path << '\n';
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    const QDir outDir(args.size() > 1 ? args.at(1) : QStringLiteral(KELVANE_ASSETS_DIR));
    if (!outDir.mkpath(QStringLiteral("icons"))) {
        QTextStream(stderr) << "kelvane-art: cannot create " << outDir.path() << '\n';
        return 1;
    }

    bool ok = true;
    ok &= save(makeBallCell(kBallCellSide), outDir, QStringLiteral("ball.bmp"), "BMP");
    ok &= save(makeEmptyCell(kEmptyCellSide), outDir, QStringLiteral("empty.bmp"), "BMP");
    ok &= save(makeSidePicture(), outDir, QStringLiteral("side.jpg"), "JPEG", kJpegQuality);
    ok &= save(makeTitlePicture(), outDir, QStringLiteral("title.jpg"), "JPEG", kJpegQuality);
    ok &= save(makePortraitPicture(), outDir, QStringLiteral("portrait.jpg"), "JPEG",
               kJpegQuality);

    // Double-resolution copies for screens with two device pixels per logical
    // pixel. The ball cell is big enough already; the rest would look soft.
    ok &= save(makeEmptyCell(kEmptyCellSide, kHighDensity), outDir,
               QStringLiteral("empty@2x.bmp"), "BMP");
    ok &= save(makeSidePicture(kHighDensity), outDir, QStringLiteral("side@2x.jpg"), "JPEG",
               kJpegQuality);
    ok &= save(makeTitlePicture(kHighDensity), outDir, QStringLiteral("title@2x.jpg"), "JPEG",
               kJpegQuality);
    ok &= save(makePortraitPicture(kHighDensity), outDir, QStringLiteral("portrait@2x.jpg"),
               "JPEG", kJpegQuality);

    const QImage indexedIcon = makeIndexedIcon(kIndexedIconSide);
    if (indexedIcon.colorCount() > kIndexedIconColours) {
        QTextStream(stderr) << "kelvane-art: icon.png has " << indexedIcon.colorCount()
                            << " colours\n";
        ok = false;
    }
    ok &= save(indexedIcon, outDir, QStringLiteral("icon.png"), "PNG");

    for (int side : kIconSides) {
        ok &= save(makeIcon(side), outDir, QStringLiteral("icons/kelvane-%1.png").arg(side),
                   "PNG");
    }
    return ok ? 0 : 1;
}
