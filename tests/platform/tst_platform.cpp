/*
 * Tests error messages, beeps, links, the launcher's notice and a write past the file size limit.
 * Most calls are checked through m_recorder, which init() installs as the platform observer. Tests
 * that need the real message box remove the observer, arm answerNextBox() and then make the call,
 * reading what the box held from a ModalBoxAnswer. Other tests build a box with makeMessageBox()
 * and inspect it directly.
 */
#include "Application.h"
#include "ErrorBox.h"
#include "LauncherNotice.h"
#include "MessageBeep.h"
#include "ModalBoxAnswer.h"
#include "PlatformRecorder.h"
#include "ShellExecute.h"
#include "WindowWordsHeard.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Set as the application name before each test and expected back as the title of the error boxes.
constexpr char kCaption[] = "Kelvane";
// In bytes. The test writes twice this much, so the limit falls exactly halfway through its data.
constexpr rlim_t kSmallFileLimit = 4096;

} // namespace

// Qt Test runs init() and cleanup() around each data row, wherever they stand among the slots. A
// slot ending in _data supplies the rows for the slot of the same name without that ending.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void launcherNoticeStaysWithinTheScreen_data();
    void launcherNoticeStaysWithinTheScreen();
    void init();
    void cleanup();
    void callsReachTheObserver();
    void guardedHandlerShowsTheExceptionAndCarriesOn();
    void exceptionEscapingAnEventIsShown();
    void errorBoxShowsMarkupAsTyped();
    void fileErrorNamesTheFileAndTheReason_data();
    void fileErrorNamesTheFileAndTheReason();
    void errorBoxIsWideEnoughForItsCaption_data();
    void errorBoxIsWideEnoughForItsCaption();
    void errorBoxFindsQtsDetailLabel();
    void errorBoxTellsAScreenReaderItsReason_data();
    void errorBoxTellsAScreenReaderItsReason();
    void writePastTheFileSizeLimitFailsInsteadOfEndingTheProgram();
    void launcherNoticeIsShownOnceAndForgotten_data();
    void launcherNoticeIsShownOnceAndForgotten();

private:
    PlatformRecorder m_recorder;
};

// The recorder lives as long as the test object, so it is emptied here; otherwise the exact list
// comparisons would also see earlier calls. Installing it again matters because some tests take
// the observer away.
void TestPlatform::init()
{
    m_recorder.clear();
    QCoreApplication::setApplicationName(QString::fromLatin1(kCaption));
    setPlatformObserver(&m_recorder);
}

// Runs after a failed check too, so no observer stays installed between tests.
void TestPlatform::cleanup()
{
    setPlatformObserver(nullptr);
}

void TestPlatform::callsReachTheObserver()
{
    MessageBeep();
    ShellExecuteA(QStringLiteral("mailto:someone@example.org"));
    QCOMPARE(m_recorder.beeps, 1);
    QCOMPARE(m_recorder.links, QStringList { "mailto:someone@example.org" });
}

// The exception's what() text must arrive as the message. The second call shows that a guarded
// handler still runs normally after an earlier one threw.
void TestPlatform::guardedHandlerShowsTheExceptionAndCarriesOn()
{
    bool after = false;
    runGuarded([] { throw std::runtime_error("File not found"); });
    runGuarded([&after] { after = true; });
    QCOMPARE(m_recorder.errors, QStringList { "File not found" });
    QVERIFY(after);
}

void TestPlatform::exceptionEscapingAnEventIsShown()
{
    class Thrower : public QObject
    {
    public:
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::User)
                throw std::runtime_error("Disk full");
            return QObject::event(event);
        }
    } thrower;
    QEvent event(QEvent::User);
    // sendEvent() delivers at once and does not take ownership, so an event on the stack is fine.
    // Delivery goes through the application object's virtual notify(), where an exception from
    // event() can be caught; if it escaped, it would come out of this call and the test would
    // fail.
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(m_recorder.errors, QStringList { "Disk full" });
}

void TestPlatform::errorBoxShowsMarkupAsTyped()
{
    // Without the observer a real box opens. The answer has to be arranged before
    // showErrorMessage(), because the modal box would otherwise wait for a click that nobody
    // makes.
    setPlatformObserver(nullptr);
    ModalBoxAnswer seen;
    answerNextBox(&seen, QStringLiteral("OK"));
    showErrorMessage(QStringLiteral("'<b>12</b>' is not a valid integer value"));
    QCOMPARE(seen.title, QStringLiteral("Kelvane"));
    QCOMPARE(seen.text, QStringLiteral("'<b>12</b>' is not a valid integer value"));
    QCOMPARE(seen.format, Qt::PlainText);
}

// An error number of 0 means the system gave no reason, so the detail is the path alone, without a
// colon. The other rows expect the path, a colon and the system's English text for the number, as
// glibc words it.
void TestPlatform::fileErrorNamesTheFileAndTheReason_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("detail");

    QTest::newRow("I/O error") << "/home/ann/KelvaneResults.txt" << EIO
                               << "/home/ann/KelvaneResults.txt: Input/output error";
    QTest::newRow("no space") << "/mnt/stick/KelvaneResults.txt" << ENOSPC
                              << "/mnt/stick/KelvaneResults.txt: No space left on device";
    QTest::newRow("file that ends early") << "/home/ann/KelvaneResults.txt" << 0 << "/home/ann/KelvaneResults.txt";
    QTest::newRow("markup in the name") << "/tmp/<b>x</b>" << EACCES << "/tmp/<b>x</b>: Permission denied";
}

void TestPlatform::fileErrorNamesTheFileAndTheReason()
{
    QFETCH(QString, path);
    QFETCH(int, systemError);
    QFETCH(QString, detail);
    // The standard library composes what() from the message, the path and the error code in its
    // own format, so the checks below compare with error.what() and not with a fixed string.
    const std::filesystem::filesystem_error error("I/O error 31", QFile::encodeName(path).toStdString(),
                                                  std::error_code(systemError, std::generic_category()));

    showException(error);
    QCOMPARE(m_recorder.errors, QStringList { QString::fromUtf8(error.what()) });
    QCOMPARE(m_recorder.errorDetails, QStringList { detail });

    // The real box: the message stays the main text, the detail is the smaller second line, as typed.
    setPlatformObserver(nullptr);
    ModalBoxAnswer seen;
    answerNextBox(&seen, QStringLiteral("OK"));
    showException(error);
    QCOMPARE(seen.text, QString::fromUtf8(error.what()));
    QCOMPARE(seen.informativeText, detail);
    QCOMPARE(seen.informativeFormat, Qt::PlainText);
}

// Short texts only: a long message would widen the box by itself and hide a missing minimum width.
void TestPlatform::errorBoxIsWideEnoughForItsCaption_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");

    QTest::newRow("short message") << "I/O error 31" << "";
    QTest::newRow("short message and detail") << "Disk full" << "/a: b";
    QTest::newRow("one letter") << "x" << "";
}

void TestPlatform::errorBoxIsWideEnoughForItsCaption()
{
    QFETCH(QString, message);
    QFETCH(QString, detail);
    setPlatformObserver(nullptr);
    ModalBoxAnswer seen;
    answerNextBox(&seen, QStringLiteral("OK"));
    showErrorMessage(message, detail);

    QCOMPARE(seen.title, QString::fromLatin1(kCaption));
    // A title bar holds the caption, in bold with many themes, and beside it an icon and up to three
    // buttons about as wide as the bar is high, with gaps and borders between them.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Six heights are four for the icon and three buttons and two for the gaps. With a caption 60
    // pixels wide and a font 17 high, the box needs 60 + 6 * 17 = 162 pixels.
    const int titleBarNeeds = metrics.horizontalAdvance(seen.title) + 6 * metrics.height();
    QVERIFY2(seen.width >= titleBarNeeds, qPrintable(QStringLiteral("%1 < %2").arg(seen.width).arg(titleBarNeeds)));
}

void TestPlatform::errorBoxFindsQtsDetailLabel()
{
    // The detail's label is Qt's own, found by its object name; a Qt that renames it would leave the
    // detail in Qt's size and read as markup.
    const QString detail = QStringLiteral("/tmp/<b>x</b>: Permission denied");
    // The caller owns the box that makeMessageBox() returns. It is never shown here, so no answer
    // has to be arranged.
    const QScopedPointer<QMessageBox> box(makeMessageBox(QMessageBox::Critical, QStringLiteral("I/O error 31"), detail));
    QLabel *label = detailLabel(box.get());
    // A failed QVERIFY2 returns from the test, so the null label is not used below.
    QVERIFY2(label, "QMessageBox has no child QLabel named qt_msgbox_informativelabel any more: "
                    "detailLabel() in platform/ErrorBox.cpp must find the detail another way");
    QCOMPARE(label->text(), detail);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // QFontInfo gives the size of the font really used, in points even where a font was set in
    // pixels; QFont itself would then answer -1.
    QVERIFY(QFontInfo(label->font()).pointSizeF() < QFontInfo(box->font()).pointSizeF());
}

// The expected words are the message, a space and the detail. A line break inside the detail is
// heard as a space, and with no detail nothing follows the message.
void TestPlatform::errorBoxTellsAScreenReaderItsReason_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("heard");
    QTest::newRow("with a detail") << QStringLiteral("/home/a/KelvaneResults.txt: Operation not permitted")
                                   << QStringLiteral("File access denied /home/a/KelvaneResults.txt: Operation not permitted");
    QTest::newRow("message alone") << QString() << QStringLiteral("File access denied");
    QTest::newRow("a detail of one word") << QStringLiteral("kelvane@example.org")
                                          << QStringLiteral("File access denied kelvane@example.org");
    QTest::newRow("a detail over two lines")
        << QStringLiteral("The high scores could not be saved.\n/home/a/KelvaneResults.txt: Is a directory")
        << QStringLiteral("File access denied The high scores could not be saved. /home/a/KelvaneResults.txt: Is a "
                          "directory");
}

void TestPlatform::errorBoxTellsAScreenReaderItsReason()
{
    QFETCH(QString, detail);
    QFETCH(QString, heard);
    const QScopedPointer<QMessageBox> box(makeMessageBox(QMessageBox::Critical, QStringLiteral("File access denied"), detail));
    // show() returns at once, unlike exec(), so the test can go on and ask about the open window.
    // It waits for the window to be exposed before it reads the accessible tree.
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Qt keeps this interface in its own cache; the test must not delete it.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(window);
    QCOMPARE(wordsHeardWithWindow(window), heard);
}

void TestPlatform::writePastTheFileSizeLimitFailsInsteadOfEndingTheProgram()
{
    // Started under "ulimit -f", the game must come back from a save that runs into the limit with an
    // error it can show, not be ended by SIGXFSZ with the session's table lost.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("big")));
    rlimit original {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    // Only the soft limit is lowered. The hard limit stays, so the process can raise the soft one
    // again without special rights.
    small.rlim_cur = kSmallFileLimit;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);

    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const QByteArray bytes(2 * kSmallFileLimit, 'x');
    // The first write stops at the limit and reports 4096 of the 8192 bytes. The second starts at
    // the limit, can write nothing and fails with EFBIG. The system also raises SIGXFSZ then,
    // whose default action ends the process, so the program must have changed that beforehand.
    const ssize_t first = ::write(fd, bytes.constData(), bytes.size());
    const ssize_t second = ::write(fd, bytes.constData() + first, bytes.size() - first);
    // Saved at once, because close() and setrlimit() may change errno.
    const int secondErrno = errno;
    ::close(fd);
    // The limit is restored before any result is checked: a failed QCOMPARE returns from the test
    // and would leave every later write in the process under the small limit.
    setrlimit(RLIMIT_FSIZE, &original);

    QCOMPARE(first, ssize_t(kSmallFileLimit));
    QCOMPARE(second, ssize_t(-1));
    QCOMPARE(secondErrno, EFBIG);
}

// A null QByteArray stands for a variable that is not set. A notice without a detail still records
// one detail, an empty string, so the two expected lists have equal lengths.
void TestPlatform::launcherNoticeIsShownOnceAndForgotten_data()
{
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<QByteArray>("detail");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("shownDetails");

    const QByteArray folder = "Kelvane cannot keep its high scores in /home/ann/.local/share/kelvane.";
    const QByteArray reason = "mkdir: cannot create directory '/home/ann/.local': Read-only file system";
    QTest::newRow("no notice") << QByteArray() << QByteArray() << QStringList() << QStringList();
    QTest::newRow("notice and reason") << folder << reason << QStringList { QString::fromUtf8(folder) }
                                       << QStringList { QString::fromUtf8(reason) };
    QTest::newRow("notice alone") << folder << QByteArray() << QStringList { QString::fromUtf8(folder) }
                                  << QStringList { QString() };
    // A detail without its message is no notice: nothing to show.
    QTest::newRow("reason alone") << QByteArray() << reason << QStringList() << QStringList();
    // The bytes c3 ab are U+00EB in UTF-8. The notice travels through the environment as bytes and
    // must be decoded as UTF-8.
    QTest::newRow("non-ASCII folder") << QByteArray("Kelvane cannot keep its high scores in /home/zo\xc3\xab/x.")
                                      << QByteArray() << QStringList { QStringLiteral("Kelvane cannot keep its high scores in /home/zo\u00eb/x.") }
                                      << QStringList { QString() };
}

void TestPlatform::launcherNoticeIsShownOnceAndForgotten()
{
    QFETCH(QByteArray, notice);
    QFETCH(QByteArray, detail);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, shownDetails);
    // A null value removes the variable, so one left by an earlier row or inherited from the
    // calling shell cannot turn up in this row.
    auto set = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("KELVANE_LAUNCHER_NOTICE", notice);
    set("KELVANE_LAUNCHER_NOTICE_DETAIL", detail);

    showLauncherNotice();
    QCOMPARE(m_recorder.errors, shown);
    QCOMPARE(m_recorder.errorDetails, shownDetails);
    // Gone from the environment: the link opener and a second call see nothing.
    QVERIFY(!qEnvironmentVariableIsSet("KELVANE_LAUNCHER_NOTICE"));
    QVERIFY(!qEnvironmentVariableIsSet("KELVANE_LAUNCHER_NOTICE_DETAIL"));
    // The recorder is not cleared in between, so an unchanged list means that the second call
    // showed nothing.
    showLauncherNotice();
    QCOMPARE(m_recorder.errors, shown);
}

// Each row overflows in its own way: 20,000 words are 100,000 characters of wrapped text, once as
// detail and once as the message itself, and the 2,000 short lines are too tall without any
// wrapping.
void TestPlatform::launcherNoticeStaysWithinTheScreen_data()
{
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("detail");

    const QString words = QStringLiteral("word ").repeated(20000);
    QTest::newRow("20,000 words of detail") << "The folder for the high scores could not be made." << words;
    QTest::newRow("20,000 words of notice") << words << "";
    QTest::newRow("2,000 lines of detail") << "Cannot write the high scores." << QStringLiteral("a line\n").repeated(2000);
}

void TestPlatform::launcherNoticeStaysWithinTheScreen()
{
    QFETCH(QString, notice);
    QFETCH(QString, detail);
    setPlatformObserver(nullptr);
    qputenv("KELVANE_LAUNCHER_NOTICE", notice.toUtf8());
    qputenv("KELVANE_LAUNCHER_NOTICE_DETAIL", detail.toUtf8());
    ModalBoxAnswer seen;
    answerNextBox(&seen, QStringLiteral("OK"));
    showLauncherNotice();

    // The available geometry leaves out panels and docks, so the box must fit the space that
    // windows really have.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(seen.height <= screen.height(), qPrintable(QStringLiteral("%1 > %2").arg(seen.height).arg(screen.height())));
    QVERIFY2(seen.width <= screen.width(), qPrintable(QStringLiteral("%1 > %2").arg(seen.width).arg(screen.width())));
    // A box that fits is of no use if its button was pushed out, so OK must still be among the
    // buttons.
    QVERIFY(seen.buttons.contains(QStringLiteral("OK")));
    // Nothing is lost: the whole text is in the details.
    QVERIFY(seen.detailedText.contains(notice));
    // An empty string is contained in any text, so for the row without a detail only the check of
    // the notice counts.
    QVERIFY(seen.detailedText.contains(detail));
}

// Written out because QTEST_MAIN would create a plain QApplication, and these tests need the
// program's own Application. It must exist before any widget or font is used. qExec() returns the
// number of failed tests, so the exit code is 0 only when none failed.
int main(int argc, char **argv)
{
    Application application(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
