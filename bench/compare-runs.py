#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times two commands as whole processes, in turn (A, B, A, B, ...), and prints the medians of
their wall times in milliseconds and of their CPU times (user + sys) in seconds:
    WALL_A WALL_B CPU_A CPU_B
Each command is started with posix_spawn and reaped with wait4, so the figures hold the process
itself and not a shell's fork around it (a shell's fork costs milliseconds here, as much as a
short command). Before each run of a command its folder, when named, is emptied: removed, and
made again when the command needs it to exist.

Usage: compare-runs.py RUNS FOLDER_A MAKE_A FOLDER_B MAKE_B -- COMMAND_A... --- COMMAND_B...
FOLDER_* is - for none; MAKE_* is 1 when the folder must exist before the command runs."""
import os
import shutil
import statistics
import sys
import time


def run_once(argv, folder, make):
    if folder != "-":
        shutil.rmtree(folder, ignore_errors=True)
        if make == "1":
            os.mkdir(folder)
    null = os.open(os.devnull, os.O_WRONLY)
    actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
    start = time.perf_counter_ns()
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - start) / 1e6
    os.close(null)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"compare-runs: {' '.join(argv)} failed with {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    args = sys.argv[1:]
    runs, folder_a, make_a, folder_b, make_b = int(args[0]), *args[1:5]
    rest = args[6:] if args[5] == "--" else sys.exit(__doc__)
    split = rest.index("---")
    command_a, command_b = rest[:split], rest[split + 1:]
    a, b = [], []
    for _ in range(runs):
        a.append(run_once(command_a, folder_a, make_a))
        b.append(run_once(command_b, folder_b, make_b))
    median = lambda values: statistics.median(values)
    print(f"{median(w for w, _ in a):.3f} {median(w for w, _ in b):.3f} "
          f"{median(c for _, c in a):.3f} {median(c for _, c in b):.3f}")


if __name__ == "__main__":
    main()
