#pragma once

class QString;

// Asks the desktop to open a link ("mailto:..." or "http://...") with the user's program for it.
// False when nothing could open it (no mail program, no browser, no opener at all).
bool ShellExecuteA(const QString &link);
