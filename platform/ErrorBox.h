#pragma once

#include "PlatformObserver.h"

#include <exception>
#include <functional>

class QString;

// The application-wide error box: the message of a failed operation, after which the program carries on.
void showErrorMessage(const QString &message);
void showException(const std::exception &error);

// Runs an event handler and shows any exception it throws in the error box.
void runGuarded(const std::function<void()> &handler);

// Asks what to do after the table could not be saved on the way out.
SaveFailureChoice askAfterFailedSave(const QString &message);
