#pragma once

class QString;

// Asks the desktop to open a link ("mailto:..." or "http://...") with the user's program for it.
// Whether anything could open it is not reported, by design.
void ShellExecuteA(const QString &link);
