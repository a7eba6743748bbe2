/*
 * Turns a failed file operation into an exception with a numbered, readable message. The errno,
 * with a Qt file error if there is one, is first mapped to a code by inOutErrorCode. That code,
 * the path and the same errno then build the InOutError, which takes its text from
 * inOutErrorMessage.
 */
#include "InOutError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

namespace {

std::filesystem::path absolutePath(const QString &path)
{
    if (path.isEmpty())
        return {};
    return std::filesystem::path(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

} // namespace

// The base class may add the path and the system's text to its own what(), so the plain message is
// also kept in m_message for the override to return.
InOutError::InOutError(int code, const QString &path, int systemError)
    : std::filesystem::filesystem_error(inOutErrorMessage(code).toStdString(), absolutePath(path),
                                        std::error_code(systemError, std::generic_category()))
    , m_message(inOutErrorMessage(code).toStdString())
    , m_code(code)
    , m_systemError(systemError)
{
}

QString InOutError::filePath() const
{
    return QFile::decodeName(path1().c_str());
}

QString inOutErrorMessage(int code)
{
    switch (code) {
    case InOutCode::kFileNotFound:
        return QStringLiteral("File not found");
    case InOutCode::kInvalidFilename:
        return QStringLiteral("Invalid filename");
    case InOutCode::kTooManyOpenFiles:
        return QStringLiteral("Too many open files");
    case InOutCode::kFileAccessDenied:
        return QStringLiteral("File access denied");
    case InOutCode::kReadBeyondEndOfFile:
        return QStringLiteral("Read beyond end of file");
    case InOutCode::kDiskFull:
        return QStringLiteral("Disk full");
    case InOutCode::kHeldByAnotherCopy:
        return QStringLiteral("Another copy of the game holds the high scores");
    default:
        return QStringLiteral("I/O error %1").arg(code);
    }
}

int inOutErrorCode(QFileDevice::FileError error, int systemError)
{
    // The errno decides first: ENOSPC gives 101 whatever Qt reports.
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return InOutCode::kFileAccessDenied;
    case ENOENT:
        return InOutCode::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return InOutCode::kInvalidFilename;
    case EMFILE:
    case ENFILE:
        return InOutCode::kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // past the size limit: no more room, just as on a full disk
        return InOutCode::kDiskFull;
    default:
        break;
    }
    // Reached only with an errno not listed above, 0 included. EIO with ResourceError gives 101,
    // while EIO with NoError gives 31.
    switch (error) {
    case QFileDevice::PermissionsError:
        return InOutCode::kFileAccessDenied;
    case QFileDevice::ResourceError:
        return InOutCode::kDiskFull;
    default:
        // errno's own number would clash with the codes above (EIO is 5), so it is not passed on.
        return InOutCode::kGeneralFailure;
    }
}

int inOutErrorCode(int systemError)
{
    // NoError matches no Qt case, so an unlisted errno ends as kGeneralFailure.
    return inOutErrorCode(QFileDevice::NoError, systemError);
}
