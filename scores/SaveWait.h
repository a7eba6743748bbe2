#pragma once

#include <chrono>
#include <functional>

// How a save waits its turn while another copy of the game in the same folder is saving. The wait
// is counted in the pauses it made, not read from a clock, so it ends even where the clock stands
// still. The game pauses by running its event loop, so that its windows stay painted and a signal
// asking it to close is heard; a pause inside a pause (a save started from that loop) only sleeps.
namespace SaveWait {

using Pause = std::function<void(std::chrono::milliseconds)>;

// One step of a wait.
constexpr std::chrono::milliseconds kPollInterval { 20 };
// A save takes milliseconds; a copy holding the lock this long is stuck, and the player is told.
constexpr std::chrono::milliseconds kLongestWait { 10000 };

// How the program pauses; without one a pause sleeps.
void setPause(Pause pause);
void setLongestWait(std::chrono::milliseconds longest);
// The run is ending: every wait, the current one and any later one, gives up once it has paused
// this much more.
void endWaitsWithin(std::chrono::milliseconds within);
// Whether a save is waiting for its turn right now.
bool waiting();

// For the lock: one wait, from its first pause to its last.
class Turn
{
public:
    Turn();
    ~Turn();
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

    // Pauses once, or returns false when the wait is over.
    bool pauseOnce();

private:
    std::chrono::milliseconds m_paused { 0 };
};

} // namespace SaveWait
