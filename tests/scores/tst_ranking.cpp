/*
 * Checks the ranking of eleven staged rows, the ten of a table and one newcomer, into a new table
 * of ten, highest score first. The helpers build tables and stage a newcomer beneath them; the
 * tests pass the result to rankEntries and compare it as text, so a failure shows the row that
 * differs. Ties keep their staged order, which puts a newcomer below an equal score. A clicks or
 * score text that is no integer raises InvalidInteger instead of giving a table.
 */
#include "Ranking.h"
#include "TableText.h"

#include <QTest>

namespace {

const EntryTexts kUnknown = entry("Unknown", "999", "Beginner", "0");

// Copies the table into the first ten rows and puts the newcomer last. Row numbers count from 1,
// so staging row 11 is index 10. The last place matters: it is what makes the newcomer lose a tie.
StagedRows staged(const ResultsTable &table, const EntryTexts &newcomer)
{
    StagedRows rows;
    std::copy(table.begin(), table.end(), rows.begin());
    rows[kStagingRow - 1] = newcomer;
    return rows;
}

ResultsTable unknownTable()
{
    ResultsTable table;
    table.fill(kUnknown);
    return table;
}

// Rows named P1..P10 holding the given scores from the top down.
ResultsTable tableWithScores(const QList<int> &scores)
{
    ResultsTable table;
    // Clicks run from 20 to 29, so each row differs in more than its score and a row mixed from
    // two others would show.
    for (int row = 0; row < kTableRows; ++row)
        table[row] = entry(QStringLiteral("P%1").arg(row + 1), QString::number(20 + row), "Expert",
                           QString::number(scores.at(row)));
    return table;
}

// Already in descending order, with gaps of 100 that leave room for a score between two
// neighbours.
const QList<int> kHundreds = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};

} // namespace

class TestRanking : public QObject
{
    Q_OBJECT

private slots:
    void winnerTopsDefaultTable_data();
    void winnerTopsDefaultTable();
    void losingEntryStaysOut_data();
    void losingEntryStaysOut();
    void newcomerLandsBelowEqualScore_data();
    void newcomerLandsBelowEqualScore();
    void unsortedRowsAreFullySorted_data();
    void unsortedRowsAreFullySorted();
    void successiveWinsEnterInOrder();
    void badIntegerThrows_data();
    void badIntegerThrows();
};

void TestRanking::winnerTopsDefaultTable_data()
{
    QTest::addColumn<EntryTexts>("newcomer");
    QTest::addColumn<EntryTexts>("firstRow");

    QTest::newRow("score one") << entry("Ann", "12", "Beginner", "1") << entry("Ann", "12", "Beginner", "1");
    QTest::newRow("high score") << entry("Bo", "40", "Expert", "5000") << entry("Bo", "40", "Expert", "5000");
    QTest::newRow("largest score") << entry("Cy", "1", "Master", "2147483647")
                                   << entry("Cy", "1", "Master", "2147483647");
    // Clicks and score are turned into integers and written back, so the sign and the space
    // disappear: "+12" becomes "12" and " 7" becomes "7".
    QTest::newRow("signs and spaces re-formatted") << entry("Di", "+12", "Expert", " 7")
                                                   << entry("Di", "12", "Expert", "7");
    QTest::newRow("leading zeros re-formatted") << entry("Ed", "007", "Expert", "0042")
                                                << entry("Ed", "7", "Expert", "42");
    // Name and level are never parsed, so empty ones are valid and come back empty.
    QTest::newRow("empty name") << entry("", "3", "", "9") << entry("", "3", "", "9");
}

void TestRanking::winnerTopsDefaultTable()
{
    QFETCH(EntryTexts, newcomer);
    QFETCH(EntryTexts, firstRow);

    ResultsTable expected = unknownTable();
    expected[0] = firstRow; // the other nine defaults move down one, the tenth drops out
    QCOMPARE(tableText(rankEntries(staged(unknownTable(), newcomer))), tableText(expected));
}

void TestRanking::losingEntryStaysOut_data()
{
    QTest::addColumn<ResultsTable>("table");
    QTest::addColumn<EntryTexts>("newcomer");

    // A zero only ties with the default rows, and the newcomer, staged last, is the eleventh row
    // that gets dropped.
    QTest::newRow("zero against defaults") << unknownTable() << entry("Ann", "12", "Beginner", "0");
    QTest::newRow("negative against defaults") << unknownTable() << entry("Ann", "12", "Beginner", "-3");
    QList<int> endsInZero = kHundreds;
    endsInZero.last() = 0;
    QTest::newRow("zero against a tenth score of zero") << tableWithScores(endsInZero)
                                                        << entry("Ann", "12", "Expert", "0");
    // Beating the tenth score is required: 100 against 100 stays out, while 101 gets in, as the
    // next table shows.
    QTest::newRow("equal to the tenth score") << tableWithScores(kHundreds) << entry("Ann", "12", "Expert", "100");
    QTest::newRow("below the tenth score") << tableWithScores(kHundreds) << entry("Ann", "12", "Expert", "99");
}

void TestRanking::losingEntryStaysOut()
{
    QFETCH(ResultsTable, table);
    QFETCH(EntryTexts, newcomer);
    QCOMPARE(tableText(rankEntries(staged(table, newcomer))), tableText(table));
}

// Expected rows count from 1. A score of 500 ties with row 6 and so lands in row 7, pushing the
// 400 down to row 8.
void TestRanking::newcomerLandsBelowEqualScore_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("above everyone") << 1001 << 1;
    QTest::newRow("equal to first") << 1000 << 2;
    QTest::newRow("between fifth and sixth") << 550 << 6;
    QTest::newRow("equal to sixth") << 500 << 7;
    QTest::newRow("just above tenth") << 101 << 10;
}

void TestRanking::newcomerLandsBelowEqualScore()
{
    QFETCH(int, score);
    QFETCH(int, expectedRow);

    const ResultsTable table = tableWithScores(kHundreds);
    const EntryTexts newcomer = entry("New", "5", "Expert", QString::number(score));

    QStringList expected = tableText(table);
    // Inserting makes eleven rows and removing the last brings them back to ten. With 550 the
    // newcomer goes in at index 5, between 600 and 500, and the row with 100 falls off the end.
    expected.insert(expectedRow - 1, rowText(newcomer));
    expected.removeLast();
    QCOMPARE(tableText(rankEntries(staged(table, newcomer))), expected);
}

void TestRanking::unsortedRowsAreFullySorted_data()
{
    QTest::addColumn<StagedRows>("rows");
    QTest::addColumn<QStringList>("expectedNames");

    // Lowest first is the worst case: it takes every one of the bubble's passes.
    StagedRows ascending;
    // Scores 1 to 11 belong to S1 to S11, so the order is fully reversed and S1, the lowest, is
    // the one that drops out.
    for (int k = 0; k < kTableRows + 1; ++k)
        ascending[k] = entry(QStringLiteral("S%1").arg(k + 1), "1", "Expert", QString::number(k + 1));
    QTest::newRow("lowest first")
        << ascending << QStringList{"S11", "S10", "S9", "S8", "S7", "S6", "S5", "S4", "S3", "S2"};

    const QList<int> scores = {5, 7, 5, 7, 1, 7, 5, 0, 3, 7, 7};
    StagedRows ties;
    for (int k = 0; k < kTableRows + 1; ++k)
        ties[k] = entry(QString(QChar(u'A' + k)), "1", "Expert", QString::number(scores.at(k)));
    QTest::newRow("equal scores keep their order")
        << ties << QStringList{"B", "D", "F", "J", "K", "A", "C", "G", "I", "E"};
}

void TestRanking::unsortedRowsAreFullySorted()
{
    QFETCH(StagedRows, rows);
    QFETCH(QStringList, expectedNames);

    QStringList names;
    for (const EntryTexts &row : rankEntries(rows))
        names.append(row[EntryField::kName]);
    QCOMPARE(names, expectedNames);
}

// Feeds each result into the next ranking, as successive games would. Cy's 300 passes Bo's 200 but
// stops below Ann's 300, so among equal scores the earlier win stays on top.
void TestRanking::successiveWinsEnterInOrder()
{
    const EntryTexts first = entry("Ann", "30", "Expert", "300");
    const EntryTexts second = entry("Bo", "40", "Expert", "200");
    const EntryTexts third = entry("Cy", "35", "Expert", "300");

    ResultsTable table = rankEntries(staged(unknownTable(), first));
    table = rankEntries(staged(table, second));
    table = rankEntries(staged(table, third));

    ResultsTable expected = unknownTable();
    expected[0] = first;
    expected[1] = third; // same score as Ann, who won earlier
    expected[2] = second;
    QCOMPARE(tableText(table), tableText(expected));
}

void TestRanking::badIntegerThrows_data()
{
    QTest::addColumn<StagedRows>("rows");
    QTest::addColumn<QByteArray>("message");

    const QStringList badTexts = {"abc", "", "1.5", "12 ", "9999999999"};
    // These rows rank without error, so the one cell spoiled in each case below is the sole cause
    // of the exception.
    const StagedRows good = staged(tableWithScores(kHundreds), entry("New", "5", "Expert", "650"));
    int badIndex = 0;
    // Spoils the clicks and the score of each of the eleven rows in turn, 22 cases, the newcomer's
    // row included. The five bad texts are taken in rotation; as five is odd, each of them meets
    // both fields: "abc" is first used for the clicks of row 1 and next for the score of row 3.
    for (int gridRow = 1; gridRow <= kStagingRow; ++gridRow) {
        for (const int field : {int(EntryField::kClicks), int(EntryField::kScore)}) {
            const QString bad = badTexts.at(badIndex++ % badTexts.size());
            StagedRows rows = good;
            rows[gridRow - 1][field] = bad;
            const QByteArray tag = QStringLiteral("row %1 %2 '%3'")
                                       .arg(gridRow)
                                       .arg(field == EntryField::kClicks ? "clicks" : "score", bad)
                                       .toUtf8();
            QTest::newRow(tag.constData()) << rows << ("'" + bad.toUtf8() + "' is not a valid integer value");
        }
    }

    // Rows are read from the top, clicks before score: the first bad cell is the one reported.
    StagedRows twoBad = good;
    twoBad[0][EntryField::kScore] = "first";
    twoBad[1][EntryField::kClicks] = "second";
    QTest::newRow("earlier row reported") << twoBad << QByteArray("'first' is not a valid integer value");
    // The row added before holds its own copy, so changing twoBad here does not affect it. The bad
    // score from that case is still in place, which leaves two bad cells in row 1.
    twoBad[0][EntryField::kClicks] = "clicks";
    QTest::newRow("clicks before score") << twoBad << QByteArray("'clicks' is not a valid integer value");
}

void TestRanking::badIntegerThrows()
{
    QFETCH(StagedRows, rows);
    QFETCH(QByteArray, message);
    try {
        // One bad cell refuses the whole table, even in a row whose score would not have kept it a
        // place.
        rankEntries(rows);
        QFAIL("a table came back");
    } catch (const InvalidInteger &error) {
        QCOMPARE(QByteArray(error.what()), message);
    }
}

QTEST_APPLESS_MAIN(TestRanking)
#include "tst_ranking.moc"
