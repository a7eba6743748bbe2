/*
 * Starts a program with posix_spawn, reads its memory figures from /proc while it runs, and ends
 * it by signal. The constructor stores the pid the later calls work on; terminate() sets it back
 * to -1 once it is done, so the destructor may call it again without effect.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char **environ;

namespace {
constexpr auto kGraceBeforeKill = std::chrono::seconds(2);
constexpr auto kReapPollInterval = std::chrono::milliseconds(1);
constexpr mode_t kLogMode = 0644;
}

ChildProcess::ChildProcess(const std::string &program, const std::string &logPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     kLogMode);
    // Has to follow the open of the log: descriptor 2 becomes a copy of whatever descriptor 1 is
    // at that moment.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    char *const argv[] = { const_cast<char *>(program.c_str()), nullptr };
    const int error = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess()
{
    terminate();
}

// Read from the running process: its own high-water mark, untouched by the memory of the spawner.
long ChildProcess::peakResidentKib() const
{
    return statusKib("VmHWM:");
}

long ChildProcess::residentKib() const
{
    return statusKib("VmRSS:");
}

long ChildProcess::statusKib(const std::string &wanted) const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string key;
    // A line such as "VmRSS: 5120 kB" yields 5120. Other lines are skipped whole, so no word of a
    // value is taken for a key.
    while (status >> key) {
        if (key == wanted) {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    throw std::runtime_error("the program ended before its memory could be read");
}

void ChildProcess::terminate()
{
    // kill() with a pid of 0 or less would signal whole groups of processes, so this test has to
    // come first.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    const auto killAt = std::chrono::steady_clock::now() + kGraceBeforeKill;
    int status = 0;
    // With WNOHANG, 0 means still running; a reaped child or an error ends the loop.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= killAt) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kReapPollInterval);
    }
    m_pid = -1;
}
