#pragma once

#include <QValidator>

// Lets into a text box only characters the results file keeps (its single-byte code page), so
// that what the table shows is what comes back at the next start. A key or a paste with any
// other character is refused whole; the box then signals inputRejected().
class CodePageValidator : public QValidator
{
    Q_OBJECT

public:
    explicit CodePageValidator(QObject *parent);

    static bool keeps(const QString &text);
    State validate(QString &input, int &position) const override;
};
