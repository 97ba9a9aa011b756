// SPDX-License-Identifier: MIT
#include "tests/support/Browser.h"

#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Renders a page file in headless Chromium and hands back the DOM it prints. dumpDomWithBrowser
// first checks that the executable is there, then gives runCapturing a fixed argument vector and a
// temporary profile directory. runCapturing spawns the process, drains its standard output through
// a pipe under one deadline, reaps the child and only then decides between returning the text and
// throwing.
extern char** environ;

namespace quil::test {
namespace {

constexpr std::string_view kChromium = "/usr/bin/chromium";
constexpr auto kTimeLimit = std::chrono::seconds(30);

// Runs `args` with standard output into a pipe; what it printed, or throws.
std::string runCapturing(const std::vector<std::string>& args)
{
    int pipeEnds[2];
    // O_CLOEXEC keeps both original pipe ends out of the new program; the copy that dup2 makes on
    // standard output does not inherit the flag and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        // posix_spawn returns its error number directly, so the message uses that and not errno.
        throw std::runtime_error(args[0] + ": " + std::strerror(spawned));
    }

    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    bool timedOut = false;
    char chunk[65536];
    for (;;) {
        // The time left is worked out afresh on each pass, so steady output or interrupted calls
        // cannot extend the total beyond the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means end of file, which can arrive only because the parent has closed its own copy
        // of the write end.
        if (n <= 0) {
            break;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    if (timedOut) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    // The child is reaped on the timeout path as well, after SIGKILL, so no zombie is left behind.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        throw std::runtime_error(args[0] + " took longer than 30 s");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args[0] + " failed");
    }
    return out;
}

} // namespace

std::string dumpDomWithBrowser(const std::filesystem::path& page)
{
    if (::access(std::string(kChromium).c_str(), X_OK) != 0) {
        throw std::runtime_error("chromium is not installed: run scripts/install-deps.sh (apt-get install chromium)");
    }
    // Must stay in scope until runCapturing returns, as the browser uses this directory while it
    // runs.
    TempDir profile;
    return runCapturing({std::string(kChromium), "--headless", "--no-sandbox", "--disable-gpu",
                         "--user-data-dir=" + profile.path().string(), "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--disable-default-apps", "--host-resolver-rules=MAP * ~NOTFOUND", "--dump-dom",
                         "file://" + std::filesystem::absolute(page).string()});
}

} // namespace quil::test
