#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The start-up and dump budget on the largest league, as ratios within one paired run.

Runs, interleaved RUNS times (21 by default) after one warm-up round: `unzip -p` of the largest league's
archive, `leaguedump --summary` and the full `leaguedump` of it, a bare Qt Widgets program that shows one
main window and quits (bench/ui/BareQtWindow.cpp), and Quil99 started with the league until its window is
shown and it quits (QUIL99_QUIT_AFTER_STARTUP), both offscreen. Each process's CPU time (user + system) comes
from the kernel's accounting of the child (wait4). Prints the median CPU time of each, the median of each
round's ratio to its baseline in the same round (the pairs share the machine's state of the moment), and the
peak memory of each in a run of its own under /usr/bin/time (a child of this script would count the script's
own memory, which the kernel carries over into the child's peak).

    bench/budget.py [BUILD_DIR [RUNS]]    (BUILD_DIR: build/release, a build with the windows)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build", "release"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21


def run(command, env, cwd):
    """CPU seconds and wall seconds of one run of the command, its output thrown away."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0 or any(line.startswith("Error:") for line in errors.splitlines()):
        sys.exit(f"{command[0]} failed ({process.returncode}): {errors}")
    return usage.ru_utime + usage.ru_stime, wall


def peak(command, env, cwd):
    """The peak memory of one run of the command, in MiB."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=True, text=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    work = tempfile.mkdtemp()
    try:
        league = os.path.join(work, "league")
        subprocess.run([os.path.join(build, "tools", "make_sample_league"), "--largest", league], check=True,
                       stdout=subprocess.DEVNULL)
        archive = os.path.join(league, "LARGEST.ZZ9")
        leaguedump = os.path.join(build, "tools", "leaguedump")
        plain = dict(os.environ)
        screen = dict(plain, QT_QPA_PLATFORM="offscreen")
        owner = dict(screen, QUIL99_PROGRAM_DIR=league, QUIL_REGISTRY_DIR=os.path.join(work, "registry"),
                     QUIL99_QUIT_AFTER_STARTUP="1")
        commands = {
            "unzip -p": (["unzip", "-p", archive], plain),
            "leaguedump --summary": ([leaguedump, "--summary", archive], plain),
            "leaguedump": ([leaguedump, archive], plain),
            "bare Qt window": ([os.path.join(build, "bench", "ui", "bare_qt_window")], screen),
            "Quil99": ([os.path.join(build, "workspace", "Quil99"), archive], owner),
        }
        samples = {name: [] for name in commands}
        for round_ in range(runs + 1):
            for name, (command, env) in commands.items():
                sample = run(command, env, league)
                if round_ > 0:
                    samples[name].append(sample)

        def cpu(name):
            return [s[0] for s in samples[name]]

        def ratio(name, baseline):
            return statistics.median(a / b for a, b in zip(cpu(name), cpu(baseline)))

        print(f"archive: {os.path.getsize(archive)} bytes; {runs} interleaved rounds; CPU time (user + system)")
        baselines = {"leaguedump --summary": "unzip -p", "leaguedump": "unzip -p", "Quil99": "bare Qt window"}
        for name in commands:
            line = f"{name:22} {1000 * statistics.median(cpu(name)):8.1f} ms"
            if name in baselines:
                line += f"  {ratio(name, baselines[name]):5.2f}x {baselines[name]}"
            print(f"{line:60} peak {peak(*commands[name], league):6.1f} MiB")
    finally:
        shutil.rmtree(work)


main()
