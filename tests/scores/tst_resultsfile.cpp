/*
 * Checks the results file byte by byte, both as written by saveResults and as read by loadResults,
 * in temporary directories of its own. The file is 40 fixed-size records, four to a row, each a
 * length byte followed by 200 bytes of text and padding. Expected contents are assembled from
 * records rather than by the code under test, so writer and reader are checked apart as well as
 * together. Loads start from a table of held rows, which shows what a load left alone. The later
 * tests cover failed saves, stray temporary files, repair after a short file, and file modes.
 */
#include "FileBytes.h"
#include "ResultsBytes.h"
#include "ResultsFile.h"
#include "ResultsStore.h"
#include "UnreadFileBackup.h"
#include "TableText.h"
#include "Windows1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

using ResultsBytes::defaultRowRecords;
using ResultsBytes::kBytesPerRecord;
using ResultsBytes::kFileSize;
using ResultsBytes::kRecordsPerFile;
using ResultsBytes::record;

// A table with accented and euro-sign texts, an empty row and six default rows, and its file contents.
ResultsTable knownTable()
{
    ResultsTable table = defaultTable();
    table[0] = entry("Ann", "12", "Expert", "5000");
    table[1] = entry(QStringLiteral("Zo\u00EB"), "7", "Master", "120000");
    table[2] = entry(QStringLiteral("\u20ACuro \u017D"), "3", "Beginner", "1");
    table[3] = entry("", "999", "", "0");
    return table;
}

// The same table as knownTable, spelled out as Windows-1252 bytes. The padding fills each record
// after its text: zero is what a save must write, and other values make files that a load must
// still read.
QByteArray knownTableBytes(char padding = '\0')
{
    QByteArray bytes;
    bytes += record("Ann", padding) + record("12", padding) + record("Expert", padding) + record("5000", padding);
    bytes += record("Zo\xEB", padding) + record("7", padding) + record("Master", padding) + record("120000", padding);
    // The euro sign is 0x80 and the capital Z with caron 0x8E in Windows-1252; Latin-1 has neither
    // character, so a mix-up of the two encodings shows here.
    bytes += record("\x80uro \x8E", padding) + record("3", padding) + record("Beginner", padding) + record("1", padding);
    bytes += record("", padding) + record("999", padding) + record("", padding) + record("0", padding);
    for (int row = 4; row < 10; ++row)
        bytes += defaultRowRecords(padding);
    return bytes;
}

// Records "r<row>c<column>" in file order, so any misplaced record shows.
QByteArray numberedRecords(int count)
{
    QByteArray bytes;
    // Four records make a row: index 5 gives "r2c2", the second field of the second row.
    for (int index = 0; index < count; ++index)
        bytes += record(QStringLiteral("r%1c%2").arg(index / 4 + 1).arg(index % 4 + 1).toLatin1());
    return bytes;
}

// The row that a load should produce from numberedRecords: row 3 holds r3c1 to r3c4.
EntryTexts numberedRow(int row)
{
    const QString prefix = QStringLiteral("r%1c").arg(row);
    return {prefix + u'1', prefix + u'2', prefix + u'3', prefix + u'4'};
}

// Rows that are neither defaults nor in any test file, to see which rows a load left alone.
ResultsTable heldTable()
{
    ResultsTable table;
    for (int row = 0; row < kTableRows; ++row)
        table[row] = entry(QStringLiteral("held%1").arg(row + 1), "1", "Held", "2");
    return table;
}

// Every entry under root with a file's contents, to show that a failed save changed nothing.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    // Hidden entries are included, so that a leftover temporary file with a dotted name would
    // count as a change too.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        // A directory has no contents to read and gets a marker instead. Comparing two of these
        // maps then reveals an added, removed or altered entry.
        entries.insert(name, it.fileInfo().isDir() ? QByteArray("<dir>") : readFile(path));
    }
    return entries;
}

enum class SaveObstacle { DirectoryAtPath, MissingDirectory, FileInPath };

} // namespace

// Lets a test data column hold the enum. The macro specialises a Qt template and so has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(SaveObstacle)

class TestResultsFile : public QObject
{
    Q_OBJECT

private slots:
    void savesExactBytes();
    void saveReplacesLongerFile();
    void roundTrip();
    void storesTextAsRecord_data();
    void storesTextAsRecord();
    void loadWithoutFileKeepsTable_data();
    void loadWithoutFileKeepsTable();
    void loadShortFile_data();
    void loadShortFile();
    void paddingIsIgnored_data();
    void paddingIsIgnored();
    void extraRecordsAreIgnored_data();
    void extraRecordsAreIgnored();
    void oversizedLengthStaysInRecord_data();
    void oversizedLengthStaysInRecord();
    void failedSaveThrows_data();
    void failedSaveThrows();
    void failedWriteKeepsOldFile();
    void saveRemovesOnlyItsOwnStrayTemporaryFiles_data();
    void saveRemovesOnlyItsOwnStrayTemporaryFiles();
    void shortFileIsRepairedWithoutBackup();
    void replacedFileKeepsItsModeAndStaysTheOwners_data();
    void replacedFileKeepsItsModeAndStaysTheOwners();
};

void TestResultsFile::savesExactBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);

    saveResults(path, knownTable());

    const QByteArray bytes = readFile(path);
    QCOMPARE(bytes.size(), kFileSize);
    QCOMPARE(bytes, knownTableBytes());
}

void TestResultsFile::saveReplacesLongerFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    // Three records longer than a results file: if a save merely wrote over the beginning, a tail
    // of x bytes would remain.
    writeFile(path, QByteArray(kFileSize + 3 * kBytesPerRecord, 'x'));

    saveResults(path, knownTable());
    QCOMPARE(readFile(path), knownTableBytes());
}

void TestResultsFile::roundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);

    // Each of the 256 byte values once, to show that decoding and encoding undo each other for the
    // whole code page.
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte.append(static_cast<char>(value));
    const QString everyCharacter = fromWindows1252(everyByte);

    ResultsTable table = knownTable();
    // A record holds 200 characters, so the 256 are split: 200 in the name and the other 56 in the
    // level. The name begins with a zero character, which survives because the length byte, not a
    // terminator, ends the text.
    table[4] = entry(everyCharacter.left(200), "-5", everyCharacter.mid(200), "2147483647");
    // Empty clicks and score are kept, as is the "+0" below: saving and loading treat these fields
    // as text and do not check or reformat them, unlike the ranking.
    table[5] = entry("", "", "", "");
    for (int row = 6; row < kTableRows; ++row)
        table[row] = entry(QStringLiteral("Row %1").arg(row + 1), QString::number(row), "Expert", "+0");

    saveResults(path, table);
    ResultsTable loaded = heldTable();
    loadResults(path, loaded);
    QCOMPARE(tableText(loaded), tableText(table));
}

void TestResultsFile::storesTextAsRecord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("recordText");
    QTest::addColumn<QString>("loadedName");

    QTest::newRow("empty is a zero-length record") << "" << QByteArray() << "";
    QTest::newRow("euro is in the code page") << QStringLiteral("\u20AC") << QByteArray("\x80")
                                              << QStringLiteral("\u20AC");
    QTest::newRow("cyrillic is not") << QStringLiteral("\u0416") << QByteArray("?") << "?";
    // An emoji takes two UTF-16 units but must become a single question mark.
    QTest::newRow("emoji is one character") << QStringLiteral("\U0001F600") << QByteArray("?") << "?";
    QTest::newRow("mixed") << QStringLiteral("\u0416\u20AC\U0001F600\u00E9") << QByteArray("?\x80?\xE9")
                           << QStringLiteral("?\u20AC?\u00E9");
    QTest::newRow("exactly 200") << QString(200, u'a') << QByteArray(200, 'a') << QString(200, u'a');
    // A longer text is cut without an error, and the part beyond 200 characters is lost.
    QTest::newRow("250 cut to 200") << QString(250, u'a') << QByteArray(200, 'a') << QString(200, u'a');
    QTest::newRow("250 accented cut to 200") << QString(250, QChar(0xE9)) << QByteArray(200, '\xE9')
                                             << QString(200, QChar(0xE9));
    // Cut by characters, not UTF-16 units: 150 emoji and 50 letters are the first 200.
    QTest::newRow("cut counts an emoji once")
        << QStringLiteral("\U0001F600").repeated(150) + QString(100, u'b')
        << QByteArray(150, '?') + QByteArray(50, 'b') << QString(150, u'?') + QString(50, u'b');
}

void TestResultsFile::storesTextAsRecord()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, recordText);
    QFETCH(QString, loadedName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    ResultsTable table = defaultTable();
    table[0][EntryField::kName] = name;

    saveResults(path, table);
    QByteArray expected = record(recordText) + record("999") + record("Beginner") + record("0");
    for (int row = 1; row < 10; ++row)
        expected += defaultRowRecords();
    QCOMPARE(readFile(path), expected);

    ResultsTable loaded = heldTable();
    loadResults(path, loaded);
    // What comes back is the stored form: a character replaced by a question mark is not
    // recovered.
    QCOMPARE(loaded[0][EntryField::kName], loadedName);
}

void TestResultsFile::loadWithoutFileKeepsTable_data()
{
    QTest::addColumn<bool>("directoryAtPath");

    QTest::newRow("no file") << false;
    // For a load, a directory counts as no file: nothing is thrown and the table stays as it was.
    // A save to the same path does fail, with code 5.
    QTest::newRow("directory at the path") << true;
}

void TestResultsFile::loadWithoutFileKeepsTable()
{
    QFETCH(bool, directoryAtPath);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    if (directoryAtPath)
        QVERIFY(QDir(dir.path()).mkdir(kResultsFileName));

    ResultsTable table = heldTable();
    loadResults(path, table);
    QCOMPARE(tableText(table), tableText(heldTable()));
}

void TestResultsFile::loadShortFile_data()
{
    QTest::addColumn<int>("fullRecords");
    QTest::addColumn<int>("extraBytes");
    QTest::addColumn<int>("rowsFromFile");

    QTest::newRow("empty file") << 0 << 0 << 0;
    QTest::newRow("only a length byte") << 0 << 1 << 0;
    QTest::newRow("three records") << 3 << 0 << 0;
    QTest::newRow("one row") << 4 << 0 << 1;
    // Nine records are two rows and one field. That ninth record, r3c1, must not reach the table,
    // or row 3 would mix file and held texts.
    QTest::newRow("nine records") << 9 << 0 << 2;
    QTest::newRow("eight records and a partial one") << 8 << 100 << 2;
    // 39 records of 201 bytes and 200 more make 8039 bytes, one less than a full file. The last
    // row is then incomplete and is not taken.
    QTest::newRow("one byte short") << 39 << kBytesPerRecord - 1 << 9;
    QTest::newRow("thirty-nine records") << 39 << 0 << 9;
}

void TestResultsFile::loadShortFile()
{
    QFETCH(int, fullRecords);
    QFETCH(int, extraBytes);
    QFETCH(int, rowsFromFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    // One record more than needed is built and then cut, so that the extra bytes are the true
    // beginning of the next record, starting with its length byte.
    writeFile(path, numberedRecords(fullRecords + 1).left(fullRecords * kBytesPerRecord + extraBytes));

    ResultsTable table = heldTable();
    try {
        loadResults(path, table);
        QFAIL("a short file loaded without error");
    } catch (const InOutError &error) {
        // The error does not undo the load: the complete rows read before the end are in the table
        // when the exception arrives, as the comparison below requires.
        QCOMPARE(QByteArray(error.what()), QByteArray("Read beyond end of file"));
        QCOMPARE(error.code(), 100);
    }

    ResultsTable expected = heldTable();
    for (int row = 0; row < rowsFromFile; ++row)
        expected[row] = numberedRow(row + 1);
    QCOMPARE(tableText(table), tableText(expected));
}

void TestResultsFile::paddingIsIgnored_data()
{
    QTest::addColumn<char>("padding");

    QTest::newRow("0xFF") << '\xFF';
    QTest::newRow("letters") << 'Z';
    // A reader that looked for the next length byte straight after the text, instead of stepping a
    // whole record, would take this padding for a text of five characters.
    QTest::newRow("length-like bytes") << '\x05';
}

void TestResultsFile::paddingIsIgnored()
{
    QFETCH(char, padding);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    writeFile(path, knownTableBytes(padding));

    ResultsTable table = heldTable();
    loadResults(path, table);
    QCOMPARE(tableText(table), tableText(knownTable()));
}

void TestResultsFile::extraRecordsAreIgnored_data()
{
    QTest::addColumn<QByteArray>("extra");

    // Reading stops after the fortieth record, so even a tail too short to be a record raises no
    // error.
    QTest::newRow("one byte") << QByteArray("\x03");
    QTest::newRow("five records") << record("late").repeated(5);
    QTest::newRow("a second table") << knownTableBytes();
}

void TestResultsFile::extraRecordsAreIgnored()
{
    QFETCH(QByteArray, extra);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    writeFile(path, numberedRecords(kRecordsPerFile) + extra);

    ResultsTable table = heldTable();
    loadResults(path, table);
    ResultsTable expected;
    for (int row = 0; row < kTableRows; ++row)
        expected[row] = numberedRow(row + 1);
    QCOMPARE(tableText(table), tableText(expected));
}

// A length byte can say up to 255, though the record has room for 200 characters. Such a length
// must be held to 200, or the text would run into the following record.
void TestResultsFile::oversizedLengthStaysInRecord_data()
{
    QTest::addColumn<int>("lengthByte");

    QTest::newRow("201") << 201;
    QTest::newRow("255") << 255;
}

void TestResultsFile::oversizedLengthStaysInRecord()
{
    QFETCH(int, lengthByte);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    // The B marks the last text byte: it proves that the name reaches the 200th character, and any
    // character after it would have come from the next record.
    const QByteArray longText = QByteArray(199, 'A') + 'B';
    QByteArray damaged = static_cast<char>(lengthByte) + longText;
    QCOMPARE(damaged.size(), kBytesPerRecord);
    // Replaces the first record and keeps the other 39 where they were, so the remaining fields
    // also show that reading went on at the right offset.
    writeFile(path, damaged + numberedRecords(kRecordsPerFile).mid(kBytesPerRecord));

    ResultsTable table = heldTable();
    loadResults(path, table);
    ResultsTable expected;
    for (int row = 0; row < kTableRows; ++row)
        expected[row] = numberedRow(row + 1);
    expected[0][EntryField::kName] = QString::fromLatin1(longText);
    QCOMPARE(tableText(table), tableText(expected));
}

void TestResultsFile::failedSaveThrows_data()
{
    QTest::addColumn<SaveObstacle>("obstacle");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");

    // Paths that exist in the wrong form give different codes: a directory in place of the file is
    // 5, a missing parent is 2, and a parent that is a plain file is 3.
    QTest::newRow("directory at the path") << SaveObstacle::DirectoryAtPath << 5 << QByteArray("File access denied");
    QTest::newRow("missing directory") << SaveObstacle::MissingDirectory << 2 << QByteArray("File not found");
    QTest::newRow("file where a directory should be") << SaveObstacle::FileInPath << 3
                                                      << QByteArray("Invalid filename");
}

void TestResultsFile::failedSaveThrows()
{
    QFETCH(SaveObstacle, obstacle);
    QFETCH(int, code);
    QFETCH(QByteArray, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An older results file beside the target must come through untouched too.
    writeFile(dir.filePath("older.txt"), knownTableBytes());
    QString path;
    switch (obstacle) {
    case SaveObstacle::DirectoryAtPath:
        path = dir.filePath(kResultsFileName);
        QVERIFY(QDir(dir.path()).mkdir(kResultsFileName));
        // With a file inside, the directory is not empty, and the snapshot also shows whether its
        // contents survived.
        writeFile(path + "/inside.txt", "keep me");
        break;
    case SaveObstacle::MissingDirectory:
        path = dir.filePath(QStringLiteral("missing/") + kResultsFileName);
        break;
    case SaveObstacle::FileInPath:
        writeFile(dir.filePath("plain"), "not a directory");
        path = dir.filePath(QStringLiteral("plain/") + kResultsFileName);
        break;
    }
    // Taken after the obstacle is in place, so the save is the one thing that can make the two
    // snapshots differ.
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    try {
        saveResults(path, knownTable());
        QFAIL("the save did not fail");
    } catch (const InOutError &error) {
        QCOMPARE(QByteArray(error.what()), message);
        QCOMPARE(error.code(), code);
    }
    // This also rules out a leftover temporary file and a missing directory created on the way.
    QCOMPARE(snapshot(dir.path()), before);
}

void TestResultsFile::failedWriteKeepsOldFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    const QByteArray oldContents = numberedRecords(kRecordsPerFile);
    writeFile(path, oldContents);
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    // Even root cannot write past the file size limit: the new file stops short, as on a full disk.
    rlimit original {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards without privileges.
    rlimit small = original;
    small.rlim_cur = kFileSize / 2;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which is reported as code 101.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    int code = 0;
    QByteArray message;
    // The outcome is kept in variables and compared later: a failing QCOMPARE returns at once and
    // would leave the lowered limit in force for the tests that follow.
    try {
        saveResults(path, knownTable());
    } catch (const InOutError &error) {
        code = error.code();
        message = error.what();
    }
    // Limit and signal handling belong to the whole process, so both are put back before anything
    // is checked.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(message, QByteArray("Disk full"));
    QCOMPARE(code, 101);
    // The old file is intact and the half-written one is gone.
    QCOMPARE(snapshot(dir.path()), before);
#else
    QSKIP("needs a file size limit");
#endif
}

// A stray file is the results file's full name, a dot and exactly six ASCII letters, in matching
// case. Each row that must stay breaks that pattern in one way, such as by its length, a digit or
// another beginning.
void TestResultsFile::saveRemovesOnlyItsOwnStrayTemporaryFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");

    QTest::newRow("six letters") << "KelvaneResults.txt.AbCdEf" << true;
    QTest::newRow("six capitals") << "KelvaneResults.txt.QWERTY" << true;
    QTest::newRow("six small letters") << "KelvaneResults.txt.qwerty" << true;
    QTest::newRow("five letters") << "KelvaneResults.txt.AbCdE" << false;
    QTest::newRow("seven letters") << "KelvaneResults.txt.AbCdEfG" << false;
    QTest::newRow("a digit") << "KelvaneResults.txt.AbC1Ef" << false;
    QTest::newRow("an underscore") << "KelvaneResults.txt.AbC_Ef" << false;
    QTest::newRow("the backup") << "KelvaneResults.txt.bak" << false;
    QTest::newRow("no dot") << "KelvaneResults.txtAbCdEf" << false;
    QTest::newRow("another file's") << "Other.txt.AbCdEf" << false;
    QTest::newRow("a longer name's") << "MyKelvaneResults.txt.AbCdEf" << false;
    QTest::newRow("other case") << "kelvaneresults.txt.AbCdEf" << false;
}

void TestResultsFile::saveRemovesOnlyItsOwnStrayTemporaryFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    writeFile(dir.filePath(name), "left behind");
    // A directory of that shape is no file of ours, whatever its name.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("KelvaneResults.txt.Folder")));

    // No separate cleaning call is made: the save itself removes the strays.
    saveResults(path, knownTable());
    QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("KelvaneResults.txt.Folder"))).isDir());
    QCOMPARE(readFile(path), knownTableBytes());
    QStringList expected { QStringLiteral("KelvaneResults.txt"), QStringLiteral("KelvaneResults.txt.Folder") };
    if (!removed)
        expected << name;
    // Sorted to match the name order asked of entryList. The complete list is compared, so a new
    // temporary file or a backup left by the save would also fail the test.
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             expected);
}

// A file that ends too early makes the load throw, yet the same store may then save over it and
// keeps no copy. Nine records are used, so two complete rows could be read before the error.
void TestResultsFile::shortFileIsRepairedWithoutBackup()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    writeFile(path, numberedRecords(9));

    ResultsStore store(path);
    ResultsTable table = heldTable();
    QVERIFY_THROWS_EXCEPTION(InOutError, store.load(table));
    store.save(knownTable());

    QCOMPARE(readFile(path), knownTableBytes());
    QVERIFY(!QFile::exists(nextBackupName(path)));
    // The next backup would still get the plain .bak name, a further sign that this save made
    // none.
    QCOMPARE(nextBackupName(path), path + QStringLiteral(".bak"));
}

void TestResultsFile::replacedFileKeepsItsModeAndStaysTheOwners_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    QTest::newRow("shared with the group") << 0640 << 0640;
    QTest::newRow("writable by everyone") << 0666 << 0666;
    // Write-only: the next start could not read it back, and would keep another backup each time.
    QTest::newRow("write-only") << 0200 << 0600;
    // Only the owner's read bit is added: 0220 becomes 0620, and the group still cannot read.
    QTest::newRow("group-writable, owner write-only") << 0220 << 0620;
}

void TestResultsFile::replacedFileKeepsItsModeAndStaysTheOwners()
{
    QFETCH(int, before);
    QFETCH(int, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kResultsFileName);
    writeFile(path, numberedRecords(kRecordsPerFile));
    const QByteArray name = QFile::encodeName(path);
    // Set explicitly, because the mode of a newly created file also depends on the process's
    // umask.
    QCOMPARE(::chmod(name.constData(), static_cast<mode_t>(before)), 0);

    saveResults(path, knownTable());

    // The word struct is needed here, since the function of the same name hides the type.
    struct stat status {};
    QCOMPARE(::stat(name.constData(), &status), 0);
    // The mask keeps the permission bits together with set-user-ID, set-group-ID and sticky, and
    // drops the file type that st_mode also holds.
    QCOMPARE(static_cast<int>(status.st_mode & 07777), after);
    ResultsTable loaded = defaultTable();
    // The file held numbered rows before, so reading the known table back shows both that the save
    // replaced it and that its owner can read the result.
    loadResults(path, loaded);
    QCOMPARE(tableText(loaded), tableText(knownTable()));
}

QTEST_GUILESS_MAIN(TestResultsFile)
#include "tst_resultsfile.moc"
