#pragma once

#include <functional>

// When the display goes away under the program (the X server ends, the Wayland compositor stops),
// Qt 6.4 ends the process then and there: on X11 with exit(), on Wayland with _exit() right after
// its warning, given on its own event thread. lastWords is called once before that, always on the
// application's own thread, from an exit handler or from that warning. Nothing is called once
// displayLossNoLongerMatters has been.
void beforeTheDisplayGoes(std::function<void()> lastWords);
void displayLossNoLongerMatters();
