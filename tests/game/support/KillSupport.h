#pragma once
// Killing the game right after something happened, as a phone ends an app in the background:
// the event runs in a copy of this process, which is then ended with SIGKILL (no quit, no
// further frame). What the next start finds is read by the runner program itself.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>

namespace gametest {

/// Runs event in a forked copy of this process and kills the copy with SIGKILL as soon as the
/// event has returned. True when the copy ran the event and died of the kill.
inline bool KilledRightAfter(const std::function<void()>& event) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(fds[0]);
        event();
        const char done = 1;
        if (::write(fds[1], &done, 1) != 1) ::_exit(2);
        while (true) ::pause();  // wait for the kill
    }
    ::close(fds[1]);
    char done = 0;
    const bool ran = ::read(fds[0], &done, 1) == 1 && done == 1;
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return ran && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

/// What `runner --progress` prints for the data folder root: the progress the next start has.
inline std::string ProgressAtNextStart(const std::string& root) {
    std::string out;
    const std::string command =
        std::string("'") + RUNNER_BINARY + "' --progress --data-dir '" + root + "' 2>/dev/null";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0)
            out.append(buffer.data(), n);
        ::pclose(p);
    }
    return out;
}

}  // namespace gametest
