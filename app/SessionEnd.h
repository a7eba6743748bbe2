#pragma once

#include "CloseRequests.h"

#include <QObject>

#include <optional>

// The run ending with the session rather than by the player's hand. A close request by signal saves
// the table as File > EXIT does and ends the program; there is nobody to answer a box, so a save that
// fails keeps the old file, says why on standard error and ends the program with a failure status.
// When the display goes away the table is saved before the process ends. A kill or a crash still
// keeps the old table.
class SessionEnd : public QObject
{
public:
    SessionEnd();

    // Once the windows exist. A request that came while they were being made (say, with an error box
    // up at start) is carried out now; false then: the run is over, run no loop.
    bool windowsCreated();
    // The status the program ends with, given the loop's; from here on the display may go quietly.
    int finished(int loopStatus);

private:
    // A signal asked the game to end: save what can be saved and leave every loop.
    void endOnRequest();

    CloseRequests m_requests;
    bool m_windowsUp = false;
    std::optional<int> m_status;
};
