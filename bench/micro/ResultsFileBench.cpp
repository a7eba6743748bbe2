// The results file: writing and reading back a table whose every row holds a winner.
#include "ResultsFile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Names as long as a record holds, with a character outside ASCII so the code page does real work.
ResultsTable fullTable()
{
    ResultsTable table;
    for (int row = 0; row < kTableRows; ++row) {
        const QString name = QStringLiteral("Joueur é%1 ").arg(row + 1).leftJustified(kMaxTextLength, u'x');
        table[row] = { name, QString::number(20 + row), QStringLiteral("Grand Master"), QString::number(9000 - row) };
    }
    return table;
}

} // namespace

class ResultsFileBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_directory.isValid());
        m_path = m_directory.filePath(QString::fromLatin1(kResultsFileName));
        saveResults(m_path, m_table);
        ResultsTable loaded;
        loadResults(m_path, loaded);
        QVERIFY2(loaded == m_table, "the table read back differs from the one written");
    }

    void resultsLoadAndSave()
    {
        ResultsTable loaded;
        QBENCHMARK {
            loadResults(m_path, loaded);
            saveResults(m_path, loaded);
        }
    }

    void resultsLoad()
    {
        ResultsTable loaded;
        QBENCHMARK {
            loadResults(m_path, loaded);
        }
    }

    void resultsSave()
    {
        QBENCHMARK {
            saveResults(m_path, m_table);
        }
    }

private:
    QTemporaryDir m_directory;
    QString m_path;
    const ResultsTable m_table = fullTable();
};

QTEST_GUILESS_MAIN(ResultsFileBench)
#include "ResultsFileBench.moc"
