"""Times programs from start to exit, run by run in rotating order, so that the machine's
noise falls on all of them alike and their ratio stays put.

  python3 interleave.py --runs N --warmup W --out FILE NAME=COMMAND [NAME=COMMAND ...]

COMMAND is split like a shell word list (no shell runs). Round r starts with program
r mod count and goes on in the given order (A B C, B C A, C A B, ...). Every run is timed
from just before the spawn to the reaped exit on the monotonic clock; a run that fails
ends the measurement. FILE gets, per program, every time and its mean, standard deviation,
median and minimum in seconds, and the ratios of the first program's median and mean to
each other's."""
import argparse
import json
import os
import shlex
import statistics
import sys
import time


def parse_programs(words):
    programs = []
    for word in words:
        name, equals, command = word.partition("=")
        if not equals or not name or not command:
            sys.exit(f"interleave.py: '{word}' is not NAME=COMMAND")
        programs.append((name, shlex.split(command)))
    return programs


def run_once(argv):
    """Seconds from spawn to exit; the program's output goes to /dev/null."""
    with open(os.devnull, "wb") as null:
        actions = [(os.POSIX_SPAWN_DUP2, null.fileno(), 1), (os.POSIX_SPAWN_DUP2, null.fileno(), 2)]
        start = time.monotonic_ns()
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
        _, status = os.waitpid(pid, 0)
        elapsed = time.monotonic_ns() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"interleave.py: {shlex.join(argv)} ended with status {code}")
    return elapsed / 1e9


def rounds(programs, count):
    """Yields (index, round) for count rounds in rotating order."""
    for round_number in range(count):
        for step in range(len(programs)):
            yield (round_number + step) % len(programs), round_number


def summary(times):
    return {
        "times": times,
        "mean": statistics.fmean(times),
        "stddev": statistics.stdev(times) if len(times) > 1 else 0.0,
        "median": statistics.median(times),
        "min": min(times),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--out", required=True)
    parser.add_argument("programs", nargs="+")
    arguments = parser.parse_args()
    programs = parse_programs(arguments.programs)
    for index, _ in rounds(programs, arguments.warmup):
        run_once(programs[index][1])
    times = [[] for _ in programs]
    for index, _ in rounds(programs, arguments.runs):
        times[index].append(run_once(programs[index][1]))
    results = {name: summary(measured) for (name, _), measured in zip(programs, times)}
    first = results[programs[0][0]]
    ratios = {
        name: {"median": first["median"] / result["median"], "mean": first["mean"] / result["mean"]}
        for name, result in list(results.items())[1:]
    }
    with open(arguments.out, "w") as out:
        json.dump({"order": [name for name, _ in programs], "runs": arguments.runs,
                   "warmup": arguments.warmup, "results": results, "ratios": ratios}, out,
                  indent=1)
    for name, result in results.items():
        print(f"{name:<14} mean {result['mean'] * 1000:6.2f} ms  +- {result['stddev'] * 1000:5.2f}"
              f"  median {result['median'] * 1000:6.2f}  min {result['min'] * 1000:6.2f}")
    for name, ratio in ratios.items():
        print(f"{programs[0][0]} / {name}: median {ratio['median']:.3f}x, mean {ratio['mean']:.3f}x")


if __name__ == "__main__":
    main()
