#include "Application.h"
#include "ErrorBox.h"
#include "MessageBeep.h"
#include "ShellExecute.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {

class Recorder : public PlatformObserver
{
public:
    void beeped() override { ++beeps; }
    void linkOpened(const QString &link) override { links << link; }
    void errorShown(const QString &message) override { errors << message; }
    int beeps = 0;
    QStringList links;
    QStringList errors;
};

// Answers the next modal box once it is up, and reports what it showed.
struct ModalBoxAnswer
{
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
};

void answerNextBox(ModalBoxAnswer *seen, const QString &buttonText)
{
    QTimer::singleShot(0, [seen, buttonText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->format = box->textFormat();
        QAbstractButton *answer = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            seen->buttons << button->text().remove(u'&');
            if (seen->buttons.last() == buttonText)
                answer = button;
        }
        // Never leave the box up: a test waiting on it would hang.
        if (answer)
            answer->click();
        else
            box->done(QMessageBox::Cancel);
    });
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void callsReachTheObserver();
    void guardedHandlerShowsTheExceptionAndCarriesOn();
    void exceptionEscapingAnEventIsShown();
    void errorBoxShowsMarkupAsTyped();
    void failedSaveBoxOffersThreeWays_data();
    void failedSaveBoxOffersThreeWays();

private:
    Recorder m_recorder;
};

void TestPlatform::init()
{
    m_recorder = Recorder();
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    setPlatformObserver(&m_recorder);
}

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
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(m_recorder.errors, QStringList { "Disk full" });
}

void TestPlatform::errorBoxShowsMarkupAsTyped()
{
    setPlatformObserver(nullptr);
    ModalBoxAnswer seen;
    answerNextBox(&seen, QStringLiteral("OK"));
    showErrorMessage(QStringLiteral("'<b>12</b>' is not a valid integer value"));
    QCOMPARE(seen.title, QStringLiteral("Kelvane"));
    QCOMPARE(seen.text, QStringLiteral("'<b>12</b>' is not a valid integer value"));
    QCOMPARE(seen.format, Qt::PlainText);
}

void TestPlatform::failedSaveBoxOffersThreeWays_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<SaveFailureChoice>("choice");
    QTest::newRow("retry") << "Retry" << SaveFailureChoice::Retry;
    QTest::newRow("quit") << "Quit without saving" << SaveFailureChoice::QuitWithoutSaving;
    QTest::newRow("stay") << "Keep playing" << SaveFailureChoice::StayOpen;
}

void TestPlatform::failedSaveBoxOffersThreeWays()
{
    QFETCH(QString, button);
    QFETCH(SaveFailureChoice, choice);
    setPlatformObserver(nullptr);
    ModalBoxAnswer seen;
    answerNextBox(&seen, button);
    QCOMPARE(askAfterFailedSave(QStringLiteral("File access denied")), choice);
    QCOMPARE(seen.text, QStringLiteral("File access denied"));
    QCOMPARE(seen.buttons.size(), 3);
    QVERIFY(seen.buttons.contains(button));
}

int main(int argc, char **argv)
{
    Application application(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
