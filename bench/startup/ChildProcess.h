#pragma once

#include <sys/types.h>

#include <string>

// One run of a program under test: started at once, ended by a signal, as a player's session
// would be cut short. Its output goes to a log, so that a failing start can be read about later.
class ChildProcess
{
public:
    ChildProcess(const std::string &program, const std::string &logPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // The most memory the program has held resident so far (VmHWM), in KiB.
    long peakResidentKib() const;
    // The memory it holds resident now (VmRSS), in KiB.
    long residentKib() const;
    pid_t pid() const { return m_pid; }
    // Sends SIGTERM, falls back to SIGKILL if the program lingers, and reaps it.
    void terminate();

private:
    long statusKib(const std::string &key) const;

    pid_t m_pid = -1;
};
