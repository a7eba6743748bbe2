#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT taken as requests to close: a session ending (logging out of a Wayland
// session sends SIGTERM), a terminal going away, Ctrl+C. The handlers only write the signal's
// number into a pipe; the event loop reads it and emits closeRequested, so nothing but that write
// ever runs inside a handler. One object at a time; the default handling comes back with its end.
class CloseRequests : public QObject
{
    Q_OBJECT

public:
    explicit CloseRequests(QObject *parent = nullptr);
    ~CloseRequests() override;

    // Whether any request has come, read or not yet read.
    bool received() const { return m_received; }

signals:
    void closeRequested(int signalNumber);

private:
    void readRequests();

    QSocketNotifier *m_notifier = nullptr;
    bool m_received = false;
};
