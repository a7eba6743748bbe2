/*
 * Checks conversion between QString and Windows-1252 bytes with table-driven QtTest cases. Each
 * _data slot fills the columns text and bytes for the slot of the same name, which runs once per
 * row and fetches them by column name. One table is compared in both directions, the other only
 * when encoding, because a '?' cannot be turned back into the character it replaced. The last test
 * needs no table and sends all 256 byte values through decoding and back.
 */
#include "Windows1252.h"

#include <QTest>

class TestWindows1252 : public QObject
{
    Q_OBJECT

private slots:
    void mapsBothWays_data();
    void mapsBothWays();
    void unmappableBecomesQuestionMark_data();
    void unmappableBecomesQuestionMark();
    void everyByteSurvivesRoundTrip();
};

void TestWindows1252::mapsBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << "Hi 42!" << QByteArray("Hi 42!");
    // The size-and-fill constructor is needed here, since a QByteArray built from the literal "\0"
    // would stop at the terminator and be empty.
    QTest::newRow("nul") << QString(QChar(0)) << QByteArray(1, '\0');
    QTest::newRow("delete") << QString(QChar(0x7F)) << QByteArray("\x7F");
    QTest::newRow("euro") << QStringLiteral("\u20AC") << QByteArray("\x80");
    QTest::newRow("low double quote") << QStringLiteral("\u201E") << QByteArray("\x84");
    QTest::newRow("ellipsis") << QStringLiteral("\u2026") << QByteArray("\x85");
    QTest::newRow("florin") << QStringLiteral("\u0192") << QByteArray("\x83");
    QTest::newRow("modifier circumflex") << QStringLiteral("\u02C6") << QByteArray("\x88");
    QTest::newRow("S caron") << QStringLiteral("\u0160") << QByteArray("\x8A");
    QTest::newRow("Z caron") << QStringLiteral("\u017D") << QByteArray("\x8E");
    QTest::newRow("left single quote") << QStringLiteral("\u2018") << QByteArray("\x91");
    QTest::newRow("em dash") << QStringLiteral("\u2014") << QByteArray("\x97");
    QTest::newRow("small tilde") << QStringLiteral("\u02DC") << QByteArray("\x98");
    QTest::newRow("trade mark") << QStringLiteral("\u2122") << QByteArray("\x99");
    QTest::newRow("oe ligature") << QStringLiteral("\u0153") << QByteArray("\x9C");
    QTest::newRow("Y diaeresis") << QStringLiteral("\u0178") << QByteArray("\x9F");
    // The five bytes without an assigned character pair with the C1 control of the same number,
    // 0x81 with U+0081, so decoding them loses nothing.
    QTest::newRow("undefined 0x81") << QStringLiteral("\u0081") << QByteArray("\x81");
    QTest::newRow("undefined 0x8D") << QStringLiteral("\u008D") << QByteArray("\x8D");
    QTest::newRow("undefined 0x8F") << QStringLiteral("\u008F") << QByteArray("\x8F");
    QTest::newRow("undefined 0x90") << QStringLiteral("\u0090") << QByteArray("\x90");
    QTest::newRow("undefined 0x9D") << QStringLiteral("\u009D") << QByteArray("\x9D");
    QTest::newRow("no-break space") << QStringLiteral("\u00A0") << QByteArray("\xA0");
    QTest::newRow("latin-1 letters") << QStringLiteral("Zo\u00EB \u00C5ngstr\u00F6m") << QByteArray("Zo\xEB \xC5ngstr\xF6m");
    QTest::newRow("y diaeresis") << QStringLiteral("\u00FF") << QByteArray("\xFF");
}

void TestWindows1252::mapsBothWays()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toWindows1252(text), bytes);
    QCOMPARE(fromWindows1252(bytes), text);
}

void TestWindows1252::unmappableBecomesQuestionMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("cyrillic") << QStringLiteral("\u0416") << QByteArray("?");
    QTest::newRow("A macron") << QStringLiteral("\u0100") << QByteArray("?");
    // U+0080 cannot pass through like U+0081 does, because byte 0x80 already stands for the euro
    // sign and would decode to U+20AC.
    QTest::newRow("C1 whose byte is the euro") << QStringLiteral("\u0080") << QByteArray("?");
    QTest::newRow("C1 whose byte is Y diaeresis") << QStringLiteral("\u009F") << QByteArray("?");
    QTest::newRow("replacement character") << QStringLiteral("\uFFFD") << QByteArray("?");
    // Two UTF-16 units, D83D and DE00, must give a single '?'.
    QTest::newRow("emoji is one character") << QStringLiteral("\U0001F600") << QByteArray("?");
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << QByteArray("?");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << QByteArray("?");
    // An unpaired high surrogate may consume only itself, so the 'x' after it has to survive.
    QTest::newRow("high surrogate before a letter") << (QString(QChar(0xD83D)) + u'x') << QByteArray("?x");
    // Seven UTF-16 units form six characters and therefore six bytes.
    QTest::newRow("mixed") << QStringLiteral("a\u0416b\U0001F600c\u20AC") << QByteArray("a?b?c\x80");
}

void TestWindows1252::unmappableBecomesQuestionMark()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toWindows1252(text), bytes);
}

void TestWindows1252::everyByteSurvivesRoundTrip()
{
    QByteArray all;
    // The counter is an int because an 8-bit type could never reach 256 and the loop would not
    // end.
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));

    const QString text = fromWindows1252(all);
    QCOMPARE(text.size(), all.size());
    QCOMPARE(text.count(u'?'), 1); // only byte 0x3F itself decodes to '?'
    QCOMPARE(toWindows1252(text), all);
}

// No application object is created, as the conversions need no event loop. The moc include below
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
