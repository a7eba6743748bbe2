/*
 * Checks how I/O failures are numbered and worded: a code gives its message, a Qt file error plus
 * an errno value gives a code, and a thrown error carries its path and system error. The first two
 * checks are data-driven: a _data method fills a table, and Qt Test runs the method of the same
 * name once per row, reading the columns back by name. The last builds two errors directly, one
 * with a path and errno and one with neither.
 */
#include "InOutError.h"

#include <QDir>
#include <QTest>

#include <cerrno>

class TestInOutError : public QObject
{
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void codeFromFailure_data();
    void codeFromFailure();
    void carriesTheAbsolutePathAndTheSystemError();
};

void TestInOutError::messages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("2") << 2 << QByteArray("File not found");
    QTest::newRow("3") << 3 << QByteArray("Invalid filename");
    QTest::newRow("4") << 4 << QByteArray("Too many open files");
    QTest::newRow("5") << 5 << QByteArray("File access denied");
    QTest::newRow("100") << 100 << QByteArray("Read beyond end of file");
    QTest::newRow("101") << 101 << QByteArray("Disk full");
    // Code 31 has no wording of its own, so it falls back to the numbered form, as 1 and 103 do.
    // The cast makes the value match the int column.
    QTest::newRow("general failure") << int(InOutCode::kGeneralFailure) << QByteArray("I/O error 31");
    QTest::newRow("1") << 1 << QByteArray("I/O error 1");
    QTest::newRow("103") << 103 << QByteArray("I/O error 103");
}

void TestInOutError::messages()
{
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    const InOutError error(code);
    QCOMPARE(QByteArray(error.what()), message);
    QCOMPARE(error.code(), code);
}

void TestInOutError::codeFromFailure_data()
{
    QTest::addColumn<QFileDevice::FileError>("error");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<int>("code");

    QTest::newRow("EACCES") << QFileDevice::OpenError << EACCES << 5;
    QTest::newRow("EPERM") << QFileDevice::OpenError << EPERM << 5;
    QTest::newRow("EISDIR") << QFileDevice::WriteError << EISDIR << 5;
    QTest::newRow("EROFS") << QFileDevice::OpenError << EROFS << 5;
    QTest::newRow("ENOENT") << QFileDevice::OpenError << ENOENT << 2;
    QTest::newRow("ENOTDIR") << QFileDevice::OpenError << ENOTDIR << 3;
    QTest::newRow("ENAMETOOLONG") << QFileDevice::OpenError << ENAMETOOLONG << 3;
    QTest::newRow("EMFILE") << QFileDevice::OpenError << EMFILE << 4;
    QTest::newRow("ENFILE") << QFileDevice::OpenError << ENFILE << 4;
    QTest::newRow("ENOSPC") << QFileDevice::ResourceError << ENOSPC << 101;
    QTest::newRow("EDQUOT") << QFileDevice::WriteError << EDQUOT << 101;
    QTest::newRow("EFBIG") << QFileDevice::WriteError << EFBIG << 101;
    // PermissionsError alone would give 5; the non-zero errno decides, so the result is 2.
    QTest::newRow("errno wins over the Qt error") << QFileDevice::PermissionsError << ENOENT << 2;
    // An errno of 0 means none is known, and the Qt error then picks the code.
    QTest::newRow("PermissionsError alone") << QFileDevice::PermissionsError << 0 << 5;
    QTest::newRow("ResourceError alone") << QFileDevice::ResourceError << 0 << 101;
    // EIO and EINTR share their numbers with access denied and too many open files.
    QTest::newRow("EIO is not access denied") << QFileDevice::WriteError << EIO << 31;
    QTest::newRow("EINTR is not too many files") << QFileDevice::ReadError << EINTR << 31;
    QTest::newRow("rename failure, nothing known") << QFileDevice::RenameError << 0 << 31;
}

void TestInOutError::codeFromFailure()
{
    QFETCH(QFileDevice::FileError, error);
    QFETCH(int, systemError);
    QFETCH(int, code);
    QCOMPARE(inOutErrorCode(error, systemError), code);
}

void TestInOutError::carriesTheAbsolutePathAndTheSystemError()
{
    // Taken absolute when thrown: the working directory is what makes the relative name mean a file.
    const InOutError error(InOutCode::kGeneralFailure, QStringLiteral("KelvaneResults.txt"), EIO);
    // The message depends on the code alone: EIO's own description must not be appended to it.
    QCOMPARE(QByteArray(error.what()), QByteArray("I/O error 31"));
    QCOMPARE(error.filePath(), QDir::current().absoluteFilePath(QStringLiteral("KelvaneResults.txt")));
    QCOMPARE(error.systemError(), EIO);
    // What a reader of the standard error type sees.
    QCOMPARE(static_cast<const std::system_error &>(error).code(), std::error_code(EIO, std::generic_category()));

    const InOutError unnamed(InOutCode::kDiskFull);
    QCOMPARE(QByteArray(unnamed.what()), QByteArray("Disk full"));
    QVERIFY(unnamed.filePath().isEmpty());
    // The cast reaches the base class's code(), which the int-returning code() of InOutError
    // hides. With no errno given it is a zero error_code, which tests false.
    QVERIFY(!static_cast<const std::system_error &>(unnamed).code());
}

QTEST_APPLESS_MAIN(TestInOutError)
#include "tst_inouterror.moc"
