// Decodes a picture once, when the game is built, and writes its pixels as a C++ array, so that
// the game shows it straight from its own read-only data instead of decoding it at every start.
//
//   kelvane-raw-picture INPUT OUTPUT.cpp NAMESPACE HEADER
//
// OUTPUT.cpp defines, in NAMESPACE, `width`, `height` and `pixels` (row after row, one 0xffRRGGBB
// value a pixel, as QImage::Format_RGB32 keeps them in memory), declared by HEADER.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

enum : int { ValuesPerLine = 8 };
// Rows of QImage::Format_RGB32 start on 32-bit boundaries anyway; SIMD blitters like more.
enum : int { ArrayAlignment = 16 };

int fail(const QString &message)
{
    std::fprintf(stderr, "kelvane-raw-picture: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return fail(QStringLiteral("usage: kelvane-raw-picture INPUT OUTPUT.cpp NAMESPACE HEADER"));
    const QString input = QFile::decodeName(argv[1]);
    const QString output = QFile::decodeName(argv[2]);
    const QString space = QString::fromLatin1(argv[3]);
    const QString header = QString::fromLatin1(argv[4]);

    // The same reader, plugin and options the game used to decode the file with at start-up.
    QImageReader reader(input);
    QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("cannot read %1: %2").arg(input, reader.errorString()));
    if (image.hasAlphaChannel())
        return fail(QStringLiteral("%1 has transparency; the game's copy keeps opaque pixels only").arg(input));
    image.convertTo(QImage::Format_RGB32);

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    QTextStream out(&file);
    out << "// Made by kelvane-raw-picture from " << QFile::decodeName(argv[1]).section(u'/', -1)
        << " at build time; edit the picture, not this file.\n"
        << "#include \"" << header << "\"\n\n"
        << "namespace " << space << " {\n\n"
        << "extern const int width = " << image.width() << ";\n"
        << "extern const int height = " << image.height() << ";\n\n"
        << "alignas(" << ArrayAlignment << ") extern const std::uint32_t pixels[] = {\n";
    out.setIntegerBase(16);
    out.setNumberFlags(QTextStream::ShowBase);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out << row[x] << ((x + 1) % ValuesPerLine == 0 || x + 1 == image.width() ? ",\n" : ", ");
    }
    out.setIntegerBase(10);
    out.setNumberFlags({});
    out << "};\n\n} // namespace " << space << '\n';
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    return 0;
}
