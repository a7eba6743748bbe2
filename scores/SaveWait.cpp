#include "SaveWait.h"

#include <QThread>

#include <algorithm>
#include <limits>

namespace SaveWait {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kNoEnd { std::numeric_limits<milliseconds::rep>::max() };

Pause pauseAsAsked;
milliseconds longestWait = kLongestWait;
milliseconds pausedInAll { 0 };     // by every wait of this run: the measure endWaitsWithin counts in
milliseconds pausedUntilEnd = kNoEnd;
int waitsUnderWay = 0;

} // namespace

void setPause(Pause pause)
{
    pauseAsAsked = std::move(pause);
}

void setLongestWait(milliseconds longest)
{
    longestWait = longest;
}

void endWaitsWithin(milliseconds within)
{
    pausedUntilEnd = std::min(pausedUntilEnd, pausedInAll + within);
}

bool waiting()
{
    return waitsUnderWay > 0;
}

Turn::Turn()
{
    ++waitsUnderWay;
}

Turn::~Turn()
{
    --waitsUnderWay;
}

bool Turn::pauseOnce()
{
    if (m_paused >= longestWait || pausedInAll >= pausedUntilEnd)
        return false;
    // Only the outermost wait runs the program's loop, or each save started from it would nest another.
    if (pauseAsAsked && waitsUnderWay == 1)
        pauseAsAsked(kPollInterval);
    else
        QThread::msleep(static_cast<unsigned long>(kPollInterval.count()));
    m_paused += kPollInterval;
    pausedInAll += kPollInterval;
    return true;
}

} // namespace SaveWait
