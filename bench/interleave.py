#!/usr/bin/env python3
"""Times whole processes that are compared with each other, taking turns.

    interleave.py [--rounds N] [--warmup N] [--prepare SHELL] --out FILE NAME=COMMAND...

Each round runs every command once, in the order given, so that a change in
the machine's load meets all of them alike. Each run records its wall time,
its CPU time (user + system, from wait4) and its peak resident memory.
COMMAND is split like a shell word list; leading VAR=value words set the
environment of that command only. Standard output goes to /dev/null; a run
that fails stops the measurement. --prepare runs a shell command before each
run, outside the timing. FILE receives every run and, per command and
measure, the median, quartiles and extremes.
"""
import argparse
import json
import os
import re
import shlex
import statistics
import subprocess
import sys
import time


def parse_command(text):
    name, sep, command = text.partition("=")
    if not sep or not name or not command:
        sys.exit("interleave.py: expected NAME=COMMAND, got %r" % text)
    words = shlex.split(command)
    env = dict(os.environ)
    while words and re.match(r"[A-Za-z_][A-Za-z0-9_]*=", words[0]):
        key, _, value = words.pop(0).partition("=")
        env[key] = value
    if not words:
        sys.exit("interleave.py: %s has no program" % name)
    return {"command": name, "argv": words, "env": env}


def run_once(cmd, prepare):
    if prepare:
        subprocess.run(prepare, shell=True, check=True)
    devnull = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)]
    start = time.perf_counter_ns()
    pid = os.posix_spawnp(cmd["argv"][0], cmd["argv"], cmd["env"], file_actions=devnull)
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - start) / 1e9
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit("interleave.py: %s exited with %d: %s" % (cmd["command"], code,
                                                            shlex.join(cmd["argv"])))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_utime, usage.ru_stime, usage.ru_maxrss


def summary(values):
    if len(values) < 2:
        q1 = q3 = values[0]
    else:
        q1, _, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return {"median": statistics.median(values), "q1": q1, "q3": q3, "min": min(values),
            "max": max(values)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--warmup", type=int, default=1)
    ap.add_argument("--prepare")
    ap.add_argument("--out", required=True)
    ap.add_argument("commands", nargs="+", metavar="NAME=COMMAND")
    args = ap.parse_args()

    commands = [parse_command(c) for c in args.commands]
    measures = ("wall", "cpu", "user", "system", "maxrss_kb")
    runs = {c["command"]: {m: [] for m in measures} for c in commands}
    for round_index in range(args.warmup + args.rounds):
        for cmd in commands:
            result = run_once(cmd, args.prepare)
            if round_index >= args.warmup:
                for m, v in zip(measures, result):
                    runs[cmd["command"]][m].append(v)

    results = []
    for cmd in commands:
        r = {"command": cmd["command"], "argv": cmd["argv"]}
        r.update(runs[cmd["command"]])
        r["summary"] = {m: summary(runs[cmd["command"]][m]) for m in measures}
        results.append(r)
    with open(args.out, "w") as f:
        json.dump({"rounds": args.rounds, "results": results}, f, indent=1)


if __name__ == "__main__":
    main()
