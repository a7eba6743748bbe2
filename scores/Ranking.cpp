#include "Ranking.h"

#include <utility>

namespace {

constexpr int kEntryCount = kTableRows + 1;
// Enough passes of the bubble to sort all eleven entries whatever their order.
constexpr int kBubblePasses = kTableRows;

aa readEntry(const EntryTexts &texts)
{
    aa entry;
    entry.name = texts[EntryField::kName];
    entry.clicks = strToInt(texts[EntryField::kClicks]);
    entry.level = texts[EntryField::kLevel];
    entry.score = strToInt(texts[EntryField::kScore]);
    return entry;
}

EntryTexts entryTexts(const aa &entry)
{
    return {entry.name, QString::number(entry.clicks), entry.level, QString::number(entry.score)};
}

} // namespace

ResultsTable rankEntries(const StagedRows &rows)
{
    std::array<aa, kEntryCount> entries;
    for (int k = 0; k < kEntryCount; ++k)
        entries[k] = readEntry(rows[k]);

    // Only a strictly higher score moves up, which keeps the older of two equal scores on top.
    for (int pass = 0; pass < kBubblePasses; ++pass) {
        for (int k = kEntryCount - 1; k >= 1; --k) {
            if (entries[k].score > entries[k - 1].score)
                std::swap(entries[k], entries[k - 1]);
        }
    }

    ResultsTable table;
    for (int k = 0; k < kTableRows; ++k)
        table[k] = entryTexts(entries[k]);
    return table;
}
