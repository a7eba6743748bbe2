#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The results file the fuzzer hands to the loader: one file, opened once and rewritten for every
// input, in a folder in memory where the system has one, so millions of inputs cost no disk writes.
class InputFile
{
public:
    InputFile();

    // Makes the file hold exactly these bytes.
    void replaceContents(const uint8_t *data, size_t size);

    QString path() const { return m_file.fileName(); }
    // A second name in the same folder, for writing a table back out.
    QString sparePath() const;

private:
    QTemporaryDir m_dir;
    QFile m_file;
};
