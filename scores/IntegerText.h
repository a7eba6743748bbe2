#pragma once

#include <QString>

#include <stdexcept>

// Thrown when a grid cell that must hold a number does not.
class InvalidInteger : public std::runtime_error
{
public:
    explicit InvalidInteger(const QString &text);

    // The text that failed to convert, as it was given.
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Reads a whole cell as a signed 32-bit number: optional leading spaces, an optional '+' or '-',
// then one or more ASCII digits and nothing else. Throws InvalidInteger otherwise or on overflow.
qint32 strToInt(const QString &text);
