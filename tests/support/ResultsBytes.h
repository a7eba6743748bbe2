#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Results files written out by hand, so tests do not lean on the writer's own code or constants.
namespace ResultsBytes {

constexpr int kBytesPerRecord = 201;
constexpr int kRecordsPerFile = 40;
constexpr int kFileSize = kBytesPerRecord * kRecordsPerFile;

// A length byte, the text's bytes as given, then padding up to the record's size.
QByteArray record(const QByteArray &text, char padding = '\0');
// The four records of a default row: "Unknown", "999", "Beginner", "0".
QByteArray defaultRowRecords(char padding = '\0');
// A whole file: the given rows (name, clicks, level, score; Latin-1 texts) and default rows after them.
QByteArray file(const QList<QStringList> &rows, char padding = '\0');

} // namespace ResultsBytes
