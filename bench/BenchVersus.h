// SPDX-License-Identifier: MIT
#pragma once

// Our times against a baseline's in the same run, for the benchmarks that compare with another program
// or library (python's zlib, `cp`, a bare libcurl transfer): thread CPU time and wall time, summed over
// the iterations and reported as ratios.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace quil::bench {

// CPU time of this thread (system time included) and wall time, in milliseconds.
struct Times
{
    double cpu = 0;
    double wall = 0;

    static Times now()
    {
        timespec cpu{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        const auto wall = std::chrono::steady_clock::now().time_since_epoch();
        return {static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) * 1e-6,
                std::chrono::duration<double, std::milli>(wall).count()};
    }
    Times operator-(const Times& o) const
    {
        return {cpu - o.cpu, wall - o.wall};
    }
    Times& operator+=(const Times& o)
    {
        cpu += o.cpu;
        wall += o.wall;
        return *this;
    }
};

// Our times against a baseline's, summed over the iterations; reported as ratios (CPU time, which the
// machine's load disturbs least, and wall time).
struct Versus
{
    Times ours;
    Times theirs;
    bool complete = true;

    void add(const Times& our, const std::optional<Times>& their)
    {
        ours += our;
        if (their) {
            theirs += *their;
        } else {
            complete = false;
        }
    }
    void report(benchmark::State& state, const char* name) const
    {
        if (complete && theirs.cpu > 0 && theirs.wall > 0) {
            state.counters[std::string(name)] = ours.cpu / theirs.cpu;
            state.counters[std::string(name) + "_wall"] = ours.wall / theirs.wall;
        }
    }
};

// A timed step between untimed ones: `prepare` (a fresh destination), `work` (measured), then the
// baseline's run.
template <typename Prepare, typename Work, typename Baseline>
inline void timedIteration(benchmark::State& state, Versus& versus, Prepare prepare, Work work, Baseline baseline)
{
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const Times start = Times::now();
    work();
    const Times ours = Times::now() - start;
    state.PauseTiming();
    versus.add(ours, baseline());
    state.ResumeTiming();
}

inline void removeAll(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// `cp SOURCE TARGET` as a process; its CPU time from the kernel's account of it, and its wall time.
inline std::optional<Times> runCp(const std::filesystem::path& source, const std::filesystem::path& target)
{
    const Times start = Times::now();
    pid_t pid = -1;
    const char* argv[] = {"cp", source.c_str(), target.c_str(), nullptr};
    if (::posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        return std::nullopt;
    }
    int status = 0;
    struct rusage usage
    {
    };
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    return Times{ms(usage.ru_utime) + ms(usage.ru_stime), (Times::now() - start).wall};
}

} // namespace quil::bench
