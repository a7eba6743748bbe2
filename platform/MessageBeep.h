#pragma once

// The desktop's default message beep.
void MessageBeep();
