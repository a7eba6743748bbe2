/*
 * Pins down which texts strToInt takes as a 32-bit signed integer and what it throws for the rest.
 * Accepted texts are compared by value, rejected ones by the text the exception hands back, and a
 * third table checks the exact bytes of its message. The accepted form is leading spaces, one
 * optional sign, then ASCII digits up to the end.
 */
#include "IntegerText.h"

#include <QTest>

class TestIntegerText : public QObject
{
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void rejects_data();
    void rejects();
    void messageQuotesTheText_data();
    void messageQuotesTheText();
};

void TestIntegerText::accepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("plain") << "999" << 999;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("minus sign") << "-5" << -5;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("leading spaces") << "   7" << 7;
    QTest::newRow("spaces then sign") << "  -12" << -12;
    QTest::newRow("leading zeros") << "007" << 7;
    // Overflow has to be judged by value, not by the number of digits: leading zeros may make the
    // text longer than the largest integer.
    QTest::newRow("more digits than fit, but zeros") << "000000000000000000042" << 42;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("largest with plus") << "+2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression.
    QTest::newRow("smallest") << "-2147483648" << qint32(-2147483647 - 1);
}

void TestIntegerText::accepts()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QCOMPARE(strToInt(text), value);
}

void TestIntegerText::rejects_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("only spaces") << "   ";
    QTest::newRow("only plus") << "+";
    QTest::newRow("only minus") << "-";
    QTest::newRow("one past largest") << "2147483648";
    QTest::newRow("one past smallest") << "-2147483649";
    // This is 2 to the 32nd: arithmetic that drops the high bits would return 0 here.
    QTest::newRow("wraps to zero in 32 bits") << "4294967296";
    // This is 2 to the 64th plus 1, so even a 64-bit sum would wrap to 1 and then pass a range
    // check.
    QTest::newRow("wraps in 64 bits") << "18446744073709551617";
    QTest::newRow("trailing space") << "12 ";
    QTest::newRow("trailing letter") << "12a";
    QTest::newRow("inner space") << "1 2";
    QTest::newRow("space after sign") << "- 5";
    QTest::newRow("two signs") << "+-5";
    QTest::newRow("doubled minus") << "--5";
    QTest::newRow("leading tab") << "\t5";
    // The escape takes exactly four hex digits, so the final 5 is an ordinary digit after the
    // no-break space.
    QTest::newRow("leading no-break space") << QStringLiteral("\u00A05");
    QTest::newRow("decimal point") << "5.0";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("hex prefix") << "0x10";
    QTest::newRow("dollar hex") << "$10";
    QTest::newRow("word") << "abc";
    // Unicode counts this as a decimal digit, so a test such as QChar::isDigit would let it
    // through.
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0663");
    QTest::newRow("fullwidth digit") << QStringLiteral("\uFF15");
    QTest::newRow("superscript two") << QStringLiteral("\u00B2");
    QTest::newRow("ascii then devanagari") << QStringLiteral("1\u0969");
}

void TestIntegerText::rejects()
{
    QFETCH(QString, text);
    try {
        const qint32 value = strToInt(text);
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(value)));
    } catch (const InvalidInteger &error) {
        QCOMPARE(error.text(), text);
    }
}

void TestIntegerText::messageQuotesTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("word") << "abc" << QByteArray("'abc' is not a valid integer value");
    QTest::newRow("empty") << "" << QByteArray("'' is not a valid integer value");
    QTest::newRow("keeps spaces") << " 1 " << QByteArray("' 1 ' is not a valid integer value");
    // The literal is split because a hex escape runs on through hex digits and would swallow the
    // 8.
    QTest::newRow("utf-8") << QStringLiteral("\u04168") << QByteArray("'\xD0\x96" "8' is not a valid integer value");
    // The text must be joined in as it stands; used as a format string, it would have its markers
    // replaced.
    QTest::newRow("percent signs pass through") << "%1%s" << QByteArray("'%1%s' is not a valid integer value");
}

void TestIntegerText::messageQuotesTheText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, message);
    try {
        strToInt(text);
        QFAIL("no exception");
    } catch (const InvalidInteger &error) {
        QCOMPARE(QByteArray(error.what()), message);
    }
}

QTEST_APPLESS_MAIN(TestIntegerText)
#include "tst_integertext.moc"
