/*
 * Turns an image with alpha into an indexed one in two passes over its pixels. The first gathers
 * the solid colours and notes whether any pixel is clear; a palette is then fitted to those
 * colours, behind the clear entry if there is one. The second dithers each solid pixel and stores
 * the index of its nearest entry. Both passes must use the same alpha threshold, or index 0 might
 * not be the clear entry.
 */
#include "PaletteReducer.h"

#include <QImage>
#include <QVector>

#include <algorithm>
#include <limits>

namespace {

// Pixels at least this opaque are kept; an indexed image has no partial alpha.
constexpr int kOpaqueFrom = 128;
constexpr int kFittingRounds = 24;

// A 4x4 ordered dither softens the bands a short palette leaves in gradients.
constexpr int kDitherSize = 4;
constexpr int kDitherMatrix[kDitherSize][kDitherSize] = {
    {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr int kDitherStrength = 14; // colour levels from darkest to brightest nudge

struct Sample
{
    int r, g, b;
};

int distance(const Sample &s, QRgb c)
{
    const int dr = s.r - qRed(c);
    const int dg = s.g - qGreen(c);
    const int db = s.b - qBlue(c);
    // Weighted towards green the way the eye is.
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

// Searches from `first` on, which keeps solid pixels off the clear entry in front. Ties go to the
// lower index.
int nearest(const Sample &s, const QVector<QRgb> &palette, int first)
{
    int best = first;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = first; i < palette.size(); ++i) {
        const int d = distance(s, palette.at(i));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Starts from evenly spaced brightness levels and refines by k-means; fully
// deterministic, so the icon never changes between runs.
QVector<QRgb> fitPalette(QVector<Sample> samples, int count)
{
    QVector<QRgb> palette;
    if (samples.isEmpty() || count <= 0)
        return palette;

    std::stable_sort(samples.begin(), samples.end(), [](const Sample &a, const Sample &b) {
        return a.r * 3 + a.g * 6 + a.b < b.r * 3 + b.g * 6 + b.b;
    });
    for (int i = 0; i < count; ++i) {
        // Picks by rank among the sorted samples: with 100 samples and 15 colours, entry 7 takes
        // sample 99 * 7 / 14 = 49. The max() avoids dividing by zero when count is 1.
        const Sample &s = samples.at(int((qint64(samples.size() - 1) * i) / std::max(1, count - 1)));
        palette.append(qRgb(s.r, s.g, s.b));
    }

    for (int round = 0; round < kFittingRounds; ++round) {
        QVector<qint64> sumR(count), sumG(count), sumB(count), members(count);
        for (const Sample &s : samples) {
            const int i = nearest(s, palette, 0);
            sumR[i] += s.r;
            sumG[i] += s.g;
            sumB[i] += s.b;
            ++members[i];
        }
        for (int i = 0; i < count; ++i) {
            // An entry that drew no samples has no mean to move to, so it keeps its colour.
            if (members[i] == 0)
                continue;
            palette[i] = qRgb(int(sumR[i] / members[i]), int(sumG[i] / members[i]),
                              int(sumB[i] / members[i]));
        }
    }
    // Merges equal neighbours, so the palette can come out shorter than count.
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    return palette;
}

} // namespace

// Needs `colours` to be at most 256 for the 8-bit indices, and at least 2 when the picture has
// both clear and solid pixels.
QImage reduceToPalette(const QImage &image, int colours)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);

    QVector<Sample> opaque;
    bool anyClear = false;
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if (qAlpha(line[x]) >= kOpaqueFrom)
                opaque.append({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
            else
                anyClear = true;
        }
    }

    QVector<QRgb> palette;
    if (anyClear)
        palette.append(qRgba(0, 0, 0, 0));
    const int firstSolid = palette.size();
    palette += fitPalette(opaque, colours - firstSolid);

    QImage indexed(source.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) < kOpaqueFrom) {
                out[x] = 0;
                continue;
            }
            // Matrix values 0 to 15 become -15 to 15, then nudges of -7 to 7: a 0 gives -15 * 14 /
            // 30 = -7. The channels share one nudge, so brightness shifts rather than hue.
            const int nudge = (kDitherMatrix[y % kDitherSize][x % kDitherSize] * 2 - 15)
                              * kDitherStrength / 30;
            const Sample s{qBound(0, qRed(c) + nudge, 255), qBound(0, qGreen(c) + nudge, 255),
                           qBound(0, qBlue(c) + nudge, 255)};
            out[x] = uchar(nearest(s, palette, firstSolid));
        }
    }
    return indexed;
}
