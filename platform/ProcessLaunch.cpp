// SPDX-License-Identifier: MIT
#include "platform/ProcessLaunch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

// Starts a program with posix_spawn in a new session, with this process's environment, and leaves
// a detached thread to collect its exit status. The caller learns whether the start worked, not
// how the program ended.
extern char** environ;

namespace quil {
LaunchResult launchDetached(const std::vector<std::string>& argv, const std::filesystem::path& workingDir)
{
    if (argv.empty()) {
        return {false, EINVAL};
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The pointers lead into argv's own strings, which outlive the spawn call; posix_spawn
        // does not change them, so the cast is sound.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    for (int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    if (!workingDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    }
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    pid_t program = 0;
    const int rc = ::posix_spawn(&program, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        // posix_spawn returns the error number itself, so errno is not consulted.
        return {false, rc};
    }
    // The program runs in a session of its own; a detached thread reaps it when it ends.
    std::thread([program] {
        // The thread holds the process id by value, since it outlives this call. A wait broken by
        // a signal is repeated.
        int status = 0;
        while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {true, 0};
}

} // namespace quil
