#pragma once

#include <QFileDevice>
#include <QString>

#include <stdexcept>

// The results file reports failures with the same numbers and texts as the game always has,
// so players see the messages they know.
namespace InOutCode {
constexpr int kFileNotFound = 2;
constexpr int kInvalidFilename = 3; // also: the path does not lead anywhere
constexpr int kTooManyOpenFiles = 4;
constexpr int kFileAccessDenied = 5;
constexpr int kGeneralFailure = 31; // anything the system reports that has no number of its own here
constexpr int kReadBeyondEndOfFile = 100;
constexpr int kDiskFull = 101;
} // namespace InOutCode

class InOutError : public std::runtime_error
{
public:
    explicit InOutError(int code);

    int code() const { return m_code; }

private:
    int m_code;
};

// The text shown for a code; codes without a text of their own read "I/O error <code>".
QString inOutErrorMessage(int code);

// Chooses the code for a failed file operation from the errno captured right after it
// and, where errno says nothing known, from the Qt error of the file.
int inOutErrorCode(QFileDevice::FileError error, int systemError);
