#pragma once

#include <QString>

// Where a file name really leads. A symbolic link is followed only where the kernel's own
// protected-symlink rule would follow it (the link is the player's, or its folder's owner's, or the
// folder is not a sticky, world-writable one such as /tmp), and only to a regular file the player
// owns. Anything else could make the game read, truncate or create someone else's file, so such a
// link is refused: nothing is read through it, and a save replaces the link itself.
struct ResolvedName
{
    QString path;             // what to read and write: the name itself, or where its links lead
    bool followedLink = false; // path is a link's target, checked to be the player's regular file
    bool refusedLink = false;  // the name is a link not to be followed; path is the name itself
};

ResolvedName resolveLinks(const QString &name);

// Whether an open file, reached through a followed link, may be used: a regular file of the player's.
// Checked again on the open descriptor, so a target swapped after resolveLinks is still caught.
bool mayUseLinkTarget(int fd);
