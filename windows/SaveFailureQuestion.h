#pragma once

#include "PlatformObserver.h"

#include <exception>

// Asks what to do after the table could not be saved on the way out: try again, leave without
// saving, or keep playing with the table still in memory.
SaveFailureChoice askAfterFailedSave(const std::exception &error);

// The same news with nobody there to answer (the session is ending): one line on standard error.
void reportFailedSave(const std::exception &error);
