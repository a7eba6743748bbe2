/*
 * Works out integers and rankings independently of strToInt and rankEntries, so that the fuzz
 * target can compare the two. expectedInteger is the base: allNumbersRead tests its result for
 * each clicks and score cell, and expectedRanking dereferences the same results unchecked. Rows
 * must therefore pass allNumbersRead before they reach expectedRanking.
 */
#include "Expectations.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr qint64 kSmallest = std::numeric_limits<qint32>::min();
constexpr qint64 kLargest = std::numeric_limits<qint32>::max();
// More digits than this (leading zeros aside) are out of range whatever they are.
constexpr int kMostSignificantDigits = 10;
constexpr int kDecimalBase = 10;

// QChar::isDigit would also accept decimal digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

struct Entry
{
    EntryTexts texts;
    qint32 score;
};

} // namespace

void require(bool condition, const char *broken)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", broken);
    std::abort();
}

std::optional<qint32> expectedInteger(const QString &text)
{
    QStringView rest(text);
    while (rest.startsWith(u' '))
        rest = rest.mid(1);
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.mid(1);
    // all_of is true for an empty range, so a blank cell or a lone "-" needs the separate test.
    if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), isAsciiDigit))
        return std::nullopt;
    // Stops at one digit, so "000" still reads as 0.
    while (rest.size() > 1 && rest.startsWith(u'0'))
        rest = rest.mid(1);
    if (rest.size() > kMostSignificantDigits)
        return std::nullopt;

    // At most ten digits are left, so the sum stays below 10^10 and cannot overflow 64 bits.
    qint64 value = 0;
    for (const QChar digit : rest)
        value = value * kDecimalBase + (digit.unicode() - u'0');
    // Negated before the range check: -2147483648 fits, 2147483648 does not.
    if (negative)
        value = -value;
    if (value < kSmallest || value > kLargest)
        return std::nullopt;
    return static_cast<qint32>(value);
}

bool allNumbersRead(const StagedRows &rows)
{
    return std::all_of(rows.begin(), rows.end(), [](const EntryTexts &row) {
        return expectedInteger(row[EntryField::kClicks]) && expectedInteger(row[EntryField::kScore]);
    });
}

ResultsTable expectedRanking(const StagedRows &rows)
{
    std::array<Entry, kTableRows + 1> entries;
    std::transform(rows.begin(), rows.end(), entries.begin(), [](const EntryTexts &row) {
        const qint32 clicks = *expectedInteger(row[EntryField::kClicks]);
        const qint32 score = *expectedInteger(row[EntryField::kScore]);
        // Numbers are rewritten as rankEntries does: " +007" becomes "7".
        const EntryTexts plain {row[EntryField::kName], QString::number(clicks), row[EntryField::kLevel],
                                QString::number(score)};
        return Entry {plain, score};
    });
    // The staged row comes last, so stability keeps it below older rows with an equal score.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.score > b.score; });

    ResultsTable table;
    std::transform(entries.begin(), entries.begin() + kTableRows, table.begin(),
                   [](const Entry &entry) { return entry.texts; });
    return table;
}
