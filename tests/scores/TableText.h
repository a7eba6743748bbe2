#pragma once

#include "HighScoreTable.h"

#include <QStringList>

// Tables as string lists, so a failed comparison names the row that differs and shows it.
inline QString rowText(const EntryTexts &row)
{
    return QStringList(row.begin(), row.end()).join(u'|');
}

inline QStringList tableText(const ResultsTable &table)
{
    QStringList rows;
    for (const EntryTexts &row : table)
        rows.append(rowText(row));
    return rows;
}

inline EntryTexts entry(const QString &name, const QString &clicks, const QString &level, const QString &score)
{
    return {name, clicks, level, score};
}
