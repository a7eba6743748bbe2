#pragma once

#include <QFileDevice>
#include <QString>

#include <filesystem>
#include <string>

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
// The game's own: no file operation failed, another copy of the game kept the results locked.
constexpr int kHeldByAnotherCopy = 1000;
} // namespace InOutCode

// what() is the game's own message. Being a filesystem_error, the error also carries the file's
// absolute path and the system's errno, so whoever shows it can name both without knowing this type.
class InOutError : public std::filesystem::filesystem_error
{
public:
    // systemError 0: the system reported nothing (a file that ends early).
    explicit InOutError(int code, const QString &path = QString(), int systemError = 0);

    const char *what() const noexcept override { return m_message.c_str(); }
    // The game's number (it hides system_error::code(), which holds the errno as an error_code).
    int code() const { return m_code; }
    // Absolute, as it stood when the error happened; empty if no file was named.
    QString filePath() const;
    int systemError() const { return m_systemError; }

private:
    std::string m_message;
    int m_code;
    int m_systemError;
};

// The text shown for a code; codes without a text of their own read "I/O error <code>".
QString inOutErrorMessage(int code);

// Chooses the code for a failed file operation from the errno captured right after it
// and, where errno says nothing known, from the Qt error of the file.
int inOutErrorCode(QFileDevice::FileError error, int systemError);
// The code for a failed system call, from its errno alone.
int inOutErrorCode(int systemError);
