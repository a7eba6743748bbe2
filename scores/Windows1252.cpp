#include "Windows1252.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr char kReplacement = '?';
constexpr unsigned kAsciiEnd = 0x80;
constexpr unsigned kLatin1Start = 0xA0;
constexpr unsigned kLatin1End = 0x100;

// Bytes 0x80..0x9F. The five bytes the code page leaves undefined decode to the C1 control
// with the same number, as Windows itself does, so they survive a round trip.
constexpr std::array<char16_t, kLatin1Start - kAsciiEnd> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

char encodeUnit(char16_t unit)
{
    if (unit < kAsciiEnd || (unit >= kLatin1Start && unit < kLatin1End))
        return static_cast<char>(unit);
    const auto found = std::find(kHighControlRange.begin(), kHighControlRange.end(), unit);
    if (found == kHighControlRange.end())
        return kReplacement;
    return static_cast<char>(kAsciiEnd + std::distance(kHighControlRange.begin(), found));
}

} // namespace

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        const QChar unit = text.at(pos);
        if (unit.isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate()) {
            // Nothing beyond the Basic Multilingual Plane is in the code page.
            bytes.append(kReplacement);
            ++pos;
            continue;
        }
        // A lone surrogate is not in the table either, so it becomes '?' here.
        bytes.append(encodeUnit(unit.unicode()));
    }
    return bytes;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= kAsciiEnd && value < kLatin1Start)
            text.append(QChar(kHighControlRange[value - kAsciiEnd]));
        else
            text.append(QChar(value));
    }
    return text;
}
