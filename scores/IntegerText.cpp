#include "IntegerText.h"

#include <limits>

namespace {

constexpr qint64 kLargestPositive = std::numeric_limits<qint32>::max();
// The magnitude of the most negative value, one more than the largest positive one.
constexpr qint64 kLargestNegativeMagnitude = kLargestPositive + 1;
constexpr int kDecimalBase = 10;

std::string invalidIntegerMessage(const QString &text)
{
    return (u'\'' + text + QStringLiteral("' is not a valid integer value")).toStdString();
}

} // namespace

InvalidInteger::InvalidInteger(const QString &text)
    : std::runtime_error(invalidIntegerMessage(text))
    , m_text(text)
{
}

qint32 strToInt(const QString &text)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size && text.at(pos) == u' ')
        ++pos;

    bool negative = false;
    if (pos < size && (text.at(pos) == u'+' || text.at(pos) == u'-')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    if (pos == size)
        throw InvalidInteger(text);

    // Stop as soon as the magnitude is out of range, so long runs of digits cannot wrap around.
    qint64 magnitude = 0;
    for (; pos < size; ++pos) {
        const char16_t unit = text.at(pos).unicode();
        if (unit < u'0' || unit > u'9')
            throw InvalidInteger(text);
        magnitude = magnitude * kDecimalBase + (unit - u'0');
        if (magnitude > kLargestNegativeMagnitude)
            throw InvalidInteger(text);
    }
    if (!negative && magnitude > kLargestPositive)
        throw InvalidInteger(text);
    return static_cast<qint32>(negative ? -magnitude : magnitude);
}
