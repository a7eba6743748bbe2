// libFuzzer target: any bytes as the results file, then the loaded texts through the number reader
// and the ranking. Nothing may crash, hang, read out of bounds, leak, or answer wrongly.

#include "Expectations.h"
#include "InputFile.h"

#include "HighScoreTable.h"
#include "InOutError.h"
#include "IntegerText.h"
#include "Ranking.h"
#include "ResultsFile.h"
#include "Windows1252.h"

#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr size_t kFileSize = static_cast<size_t>(kRecordCount) * kRecordSize;
constexpr size_t kRowSize = static_cast<size_t>(kEntryColumns) * kRecordSize;
constexpr int kLengthByte = 0;
constexpr int kTextStart = 1;

// Rows the file holds in full are the file's, byte for byte; the others keep their defaults.
void checkRowsHeld(const uint8_t *data, size_t size, const ResultsTable &table)
{
    for (int row = 0; row < kTableRows; ++row) {
        const size_t rowStart = row * kRowSize;
        if (size < rowStart + kRowSize) {
            require(table[row] == defaultEntry(), "a row the file does not hold in full changed");
            continue;
        }
        for (int column = 0; column < kEntryColumns; ++column) {
            const uint8_t *record = data + rowStart + column * kRecordSize;
            const int length = std::min<int>(record[kLengthByte], kMaxTextLength);
            const QByteArray stored(reinterpret_cast<const char *>(record + kTextStart), length);
            require(toWindows1252(table[row][column]) == stored, "a loaded text is not its record's text");
        }
    }
}

// A table read in full comes back unchanged after being written out and read again.
void checkWriteBack(const InputFile &input, const ResultsTable &table)
{
    const QString path = input.sparePath();
    saveResults(path, table);
    require(QFileInfo(path).size() == static_cast<qint64>(kFileSize), "a written file has the wrong size");
    ResultsTable again = defaultTable();
    loadResults(path, again);
    require(again == table, "a table written and read again changed");
}

void checkNumber(const QString &text)
{
    const std::optional<qint32> expected = expectedInteger(text);
    try {
        const qint32 value = strToInt(text);
        require(expected && *expected == value, "strToInt read a number wrongly");
    } catch (const InvalidInteger &error) {
        require(!expected, "strToInt refused a number");
        require(error.text() == text, "InvalidInteger names another text");
    }
}

// The cells the game reads as numbers: whatever the file put there.
void checkNumbers(const ResultsTable &table)
{
    for (const EntryTexts &row : table) {
        checkNumber(row[EntryField::kClicks]);
        checkNumber(row[EntryField::kScore]);
    }
}

// Stages a copy of one loaded row, so an equal score always meets an older twin it must not pass.
void checkRanking(const ResultsTable &table, size_t size)
{
    StagedRows rows;
    std::copy(table.begin(), table.end(), rows.begin());
    rows[kTableRows] = table[size % kTableRows];

    const bool readable = allNumbersRead(rows);
    try {
        const ResultsTable ranked = rankEntries(rows);
        require(readable, "rankEntries ranked a row without numbers");
        require(ranked == expectedRanking(rows), "rankEntries ranked wrongly");
    } catch (const InvalidInteger &) {
        require(!readable, "rankEntries refused rows that hold numbers");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static InputFile input;
    input.replaceContents(data, size);

    ResultsTable table = defaultTable();
    bool readInFull = true;
    try {
        loadResults(input.path(), table);
    } catch (const InOutError &error) {
        require(error.code() == InOutCode::kReadBeyondEndOfFile, "a file failed to load other than by ending early");
        readInFull = false;
    }
    require(readInFull == (size >= kFileSize), "a file loaded in full if and only if it holds 40 records");

    checkRowsHeld(data, size, table);
    if (readInFull)
        checkWriteBack(input, table);
    checkNumbers(table);
    checkRanking(table, size);
    return 0;
}
