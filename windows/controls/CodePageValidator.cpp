#include "controls/CodePageValidator.h"

#include "Windows1252.h"

CodePageValidator::CodePageValidator(QObject *parent)
    : QValidator(parent)
{
}

// The code page turns what it lacks into '?', so a text it keeps is one that comes back unchanged.
bool CodePageValidator::keeps(const QString &text)
{
    return fromWindows1252(toWindows1252(text)) == text;
}

QValidator::State CodePageValidator::validate(QString &input, int &) const
{
    return keeps(input) ? Acceptable : Invalid;
}
