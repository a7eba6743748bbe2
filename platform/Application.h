#pragma once

#include <QApplication>

// The application object: its top-level handler shows any exception that escapes an event
// in the error box and lets the program carry on. A write past the file-size limit fails
// instead of ending the program.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
