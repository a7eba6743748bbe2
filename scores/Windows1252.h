#pragma once

#include <QByteArray>
#include <QString>

// The results file stores its texts in the Windows-1252 code page, one byte per character.

// Characters the code page lacks become '?'; a surrogate pair counts as one character.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);
