/*
 * Checks the name box, Form2->Edit1, from the side of a screen reader, through the QAccessible
 * interfaces Qt hands out for it. Each run starts from fresh windows with the offered name in the
 * box and selected, and the tests lean on that state without setting it up again. Some change the
 * widget and read the result through the interface; others act through the interface and look at
 * the widget. Offsets count from 0 and an end offset lies one past the last letter, so the offered
 * name spans 0 to 7.
 */
#include "FormsFixture.h"

#include "Forms.h"
#include "Unit2.h"

#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Seven letters long: the offsets in the data rows below and the pieces expected from them, such
// as "kno" and "nown", are worked out from this word and change with it.
const QString kOfferedName = QStringLiteral("Unknown");

using Edit = std::function<void(QAccessibleInterface *)>;

// Looked up anew at each call, since the box belongs to the fixture and is replaced between runs.
// Form2 must exist, so this works only between init and cleanup.
QAccessibleInterface *nameEntry()
{
    return QAccessible::queryAccessibleInterface(Form2->Edit1);
}

} // namespace

// Lets a std::function travel through a test data column and come back out with QFETCH.
Q_DECLARE_METATYPE(Edit)

// What a screen reader finds in the name box: Qt's own answers, except that the text is one run.
class TestNameEntry : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test, and before each data row of a test that has them.
    void init();
    void cleanup();

    void textIsOneRun_data();
    void textIsOneRun();
    void offeredNameReadsAsAnEditableSelectedBox();
    void textAtOffsetGivesTheWholeWord_data();
    void textAtOffsetGivesTheWholeWord();
    void selectionAndCaretThroughTheInterface();
    void editingThroughTheInterface_data();
    void editingThroughTheInterface();

private:
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestNameEntry::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    m_fixture->createWindows();
    Form2->Edit1->setText(kOfferedName);
    // Has to follow setText, which clears the selection. The test of the offered name counts on
    // one selection from 0 to 7.
    Form2->Edit1->selectAll();
}

void TestNameEntry::cleanup()
{
    m_fixture.reset();
}

void TestNameEntry::textIsOneRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");

    QTest::newRow("offered name, first letter") << kOfferedName << 0;
    QTest::newRow("offered name, middle") << kOfferedName << 3;
    // Offset 7 is one past the last letter, where the caret stands at the end; the run must be
    // reported there too.
    QTest::newRow("offered name, end") << kOfferedName << 7;
    QTest::newRow("a typed name") << QStringLiteral("Zoe") << 2;
    // Here the run is empty, so start and end are both expected to be 0.
    QTest::newRow("empty box") << QString() << 0;
}

void TestNameEntry::textIsOneRun()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    Form2->Edit1->setText(text);

    QAccessibleTextInterface *textFace = nameEntry()->textInterface();
    QVERIFY(textFace);
    // Starting at -1, which no expected result uses, makes the test fail if the call leaves the
    // two untouched.
    int start = -1;
    int end = -1;
    QCOMPARE(textFace->attributes(offset, &start, &end), QString());
    QCOMPARE(start, 0);
    QCOMPARE(end, int(text.size()));
}

void TestNameEntry::offeredNameReadsAsAnEditableSelectedBox()
{
    QAccessibleInterface *iface = nameEntry();
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Insert You Name"));
    QCOMPARE(iface->text(QAccessible::Value), kOfferedName);
    QVERIFY(iface->state().editable);
    QVERIFY(iface->state().selectableText);
    QVERIFY(!iface->state().readOnly);
    QVERIFY(!iface->state().passwordEdit);
    QVERIFY(iface->editableTextInterface());

    QAccessibleTextInterface *textFace = iface->textInterface();
    QCOMPARE(textFace->characterCount(), int(kOfferedName.size()));
    QCOMPARE(textFace->text(0, textFace->characterCount()), kOfferedName);
    QCOMPARE(textFace->selectionCount(), 1);
    int start = -1;
    int end = -1;
    textFace->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, int(kOfferedName.size()));
}

void TestNameEntry::textAtOffsetGivesTheWholeWord_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");

    QTest::newRow("word, first letter") << 0 << int(QAccessible::WordBoundary);
    QTest::newRow("word, last letter") << 6 << int(QAccessible::WordBoundary);
    QTest::newRow("line, middle") << 3 << int(QAccessible::LineBoundary);
}

void TestNameEntry::textAtOffsetGivesTheWholeWord()
{
    QFETCH(int, offset);
    // The boundary is stored as a plain int in the data and cast back to Qt's enum for the call.
    QFETCH(int, boundary);

    int start = -1;
    int end = -1;
    const QString word = nameEntry()->textInterface()->textAtOffset(
        offset, QAccessible::TextBoundaryType(boundary), &start, &end);
    QCOMPARE(word, kOfferedName);
    QCOMPARE(start, 0);
    QCOMPARE(end, int(kOfferedName.size()));
}

void TestNameEntry::selectionAndCaretThroughTheInterface()
{
    QAccessibleTextInterface *textFace = nameEntry()->textInterface();

    // Letters 2, 3 and 4 of "Unknown" are k, n and o; the end offset 5 is not part of the
    // selection.
    textFace->setSelection(0, 2, 5);
    QCOMPARE(Form2->Edit1->selectedText(), QStringLiteral("kno"));
    int start = -1;
    int end = -1;
    textFace->selection(0, &start, &end);
    QCOMPARE(start, 2);
    QCOMPARE(end, 5);

    textFace->removeSelection(0);
    QVERIFY(!Form2->Edit1->hasSelectedText());
    QCOMPARE(textFace->selectionCount(), 0);

    textFace->setCursorPosition(4);
    QCOMPARE(Form2->Edit1->cursorPosition(), 4);
    QCOMPARE(textFace->cursorPosition(), 4);

    // Works from a box with no selection left, as removeSelection came first; offsets 1 to 3 take
    // in "nk".
    textFace->addSelection(1, 3);
    QCOMPARE(Form2->Edit1->selectedText(), QStringLiteral("nk"));
}

void TestNameEntry::editingThroughTheInterface_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");

    // Taking letters 0 to 2, "Unk", out of "Unknown" leaves "nown".
    QTest::newRow("delete a part") << Edit([](QAccessibleInterface *i) {
        i->editableTextInterface()->deleteText(0, 3);
    }) << QStringLiteral("nown");
    // The whole name is still selected from init, so the expected text also shows that the
    // insertion goes by its offset and does not replace the selection.
    QTest::newRow("insert at the end") << Edit([](QAccessibleInterface *i) {
        i->editableTextInterface()->insertText(7, QStringLiteral(" Zoe"));
    }) << QStringLiteral("Unknown Zoe");
    QTest::newRow("replace the whole name") << Edit([](QAccessibleInterface *i) {
        i->editableTextInterface()->replaceText(0, 7, QStringLiteral("Ada"));
    }) << QStringLiteral("Ada");
    QTest::newRow("set the value") << Edit([](QAccessibleInterface *i) {
        i->setText(QAccessible::Value, QStringLiteral("Zoe"));
    }) << QStringLiteral("Zoe");
}

void TestNameEntry::editingThroughTheInterface()
{
    QFETCH(Edit, edit);
    QFETCH(QString, expected);

    edit(nameEntry());
    QCOMPARE(Form2->Edit1->text(), expected);
    QAccessibleTextInterface *textFace = nameEntry()->textInterface();
    QCOMPARE(textFace->characterCount(), int(expected.size()));
    QCOMPARE(textFace->text(0, textFace->characterCount()), expected);
    int start = -1;
    int end = -1;
    // The single run must follow the edit: after "Unknown Zoe" it ends at 11, after "Ada" at 3.
    textFace->attributes(0, &start, &end);
    QCOMPARE(end, int(expected.size()));
}

QTEST_MAIN(TestNameEntry)
#include "tst_nameentry.moc"
