#pragma once

class QObject;

// A widget announces its changes while it is being built, and each announcement makes the
// interface assistive technology sees and keeps it. A widget marked afterwards to be seen another
// way calls this, so that its next interface is made with the mark.
void rebuildAccessibleInterface(QObject *object);
