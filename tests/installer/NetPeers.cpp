// SPDX-License-Identifier: MIT
#include "tests/installer/NetPeers.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

// Starts a Python helper process that serves the loopback peers, and hands its ports and logs to
// the tests. The constructor spawns the script with both standard streams on pipes, reads one line
// of JSON from its output and picks the four ports out of it. The pipe to the script's input then
// stays open for the life of the object. The destructor closes that pipe and waits for the process
// to end, after which the temporary folder goes.
extern char** environ;

namespace quil::test {
namespace {

// Limits each wait for output, not the whole start: every chunk read begins a new wait.
constexpr int kStartMillis = 20000;

// The key holds both quotes and the colon, so "http" cannot match inside "https". From {"http":
// 8080, "https": 8443} the rest after the key is "8080, ..." and stoi stops at the comma.
int portIn(const std::string& json, const std::string& name)
{
    const std::string key = "\"" + name + "\": ";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) {
        throw std::runtime_error("netpeers.py did not report " + name + ": " + json);
    }
    return std::stoi(json.substr(at + key.size()));
}

} // namespace

NetPeers& NetPeers::instance()
{
    static NetPeers peers;
    return peers;
}

NetPeers::NetPeers()
{
    std::array<int, 2> input{};
    std::array<int, 2> output{};
    // Close-on-exec keeps the parent's pipe ends out of the child. A child holding the write end
    // of its own input would never see end of file there. The copies dup2 makes as descriptors 0
    // and 1 don't carry the flag.
    if (::pipe2(input.data(), O_CLOEXEC) != 0 || ::pipe2(output.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes for netpeers.py");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    const std::string script = QUIL_TESTDATA_DIR "/installer/netpeers.py";
    const std::string root = m_dir.path().string();
    std::vector<std::string> args{"/usr/bin/python3", script, "--root", root};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_stdin = input[1];
    if (spawned != 0) {
        ::close(output[0]);
        throw std::runtime_error("cannot start netpeers.py");
    }
    m_pid = pid;
    std::string line;
    pollfd ready{output[0], POLLIN, 0};
    // Output may come in pieces, so reading goes on until a newline, a timeout or end of file. An
    // incomplete line shows up below as a port that was not reported.
    while (line.find('\n') == std::string::npos && ::poll(&ready, 1, kStartMillis) > 0) {
        std::array<char, 256> buffer{};
        const ssize_t got = ::read(output[0], buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        line.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    m_ports.http = portIn(line, "http");
    m_ports.https = portIn(line, "https");
    m_ports.httpsNoName = portIn(line, "https_noname");
    m_ports.ftp = portIn(line, "ftp");
}

NetPeers::~NetPeers()
{
    if (m_stdin >= 0) {
        ::close(m_stdin);
    }
    // The wait must follow the close, because end of file on its input is the only stop signal the
    // child is given here.
    if (m_pid > 0) {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

// A peer without a log file gives an empty string.
std::string NetPeers::log(std::string_view peer) const
{
    std::ifstream file(m_dir.path() / (std::string(peer) + ".log"), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace quil::test
