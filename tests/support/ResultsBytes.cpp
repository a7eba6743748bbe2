/*
 * Builds the bytes of a results file by hand: file() joins one record() per text of each given row
 * and fills up to ten rows with default ones.
 */
#include "ResultsBytes.h"

namespace ResultsBytes {

namespace {
constexpr int kRows = 10;
}

QByteArray record(const QByteArray &text, char padding)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(text.size()));
    bytes.append(text);
    // "999" gets 201 - 1 - 3 = 197 padding bytes; a text may hold at most 200.
    bytes.append(kBytesPerRecord - 1 - text.size(), padding);
    return bytes;
}

QByteArray defaultRowRecords(char padding)
{
    return record("Unknown", padding) + record("999", padding) + record("Beginner", padding) + record("0", padding);
}

QByteArray file(const QList<QStringList> &rows, char padding)
{
    QByteArray bytes;
    for (int index = 0; index < kRows; ++index) {
        if (index >= rows.size()) {
            bytes += defaultRowRecords(padding);
            continue;
        }
        for (const QString &text : rows[index])
            bytes += record(text.toLatin1(), padding);
    }
    return bytes;
}

} // namespace ResultsBytes
