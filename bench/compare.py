#!/usr/bin/env python3
"""Runs commands side by side on one tree and prints their medians and ratios.

    compare.py --runs N [--drop-caches] [--label TEXT] NAME=COMMAND ... -- RATIO ...

Each round runs every command once, in turn, so that all of them meet the same cache state and the
same load; the first round only warms up. Every command is timed as a whole process, as a user runs
it; one that prints "elapsed_ms: X" is also timed by what it says (the work alone, without starting
the process), shown beside. CPU time and peak memory are always the whole process's. A RATIO is
"ours/peer<=limit" (wall time, whole processes), "work:ours/peer<=limit" (the work alone where a
command says it, else the whole process), "cpu:ours/peer<=limit" or "mem:ours/peer<=limit". With --drop-caches the page cache is dropped before
each run (root only; skipped with a line otherwise). Prints the load average before and after.
"""
import os, statistics, subprocess, sys, tempfile, time


def run(cmd, drop):
    if drop:
        subprocess.run(["sync"], check=False)
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
    # GNU time reports the command's own peak: a child of this Python process would carry the
    # parent's resident size over its exec into its peak.
    with tempfile.NamedTemporaryFile("r") as usage:
        start = time.monotonic()
        p = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", usage.name, "/bin/sh", "-c", "exec " + cmd],
                           stdout=subprocess.PIPE, check=False)
        wall = time.monotonic() - start
        if p.returncode != 0:
            sys.exit(f"failed: {cmd}")
        user, system, peak = usage.read().split()[-3:]
    work = wall
    for line in p.stdout.decode(errors="replace").splitlines():
        if line.startswith("elapsed_ms: "):
            work = float(line.split()[1]) / 1000.0
    return wall, float(user) + float(system), float(peak) / 1024.0, work


def main():
    args = sys.argv[1:]
    runs, drop, label = 5, False, ""
    commands, ratios = [], []
    while args:
        a = args.pop(0)
        if a == "--runs":
            runs = int(args.pop(0))
        elif a == "--drop-caches":
            drop = True
        elif a == "--label":
            label = args.pop(0)
        elif a == "--":
            ratios, args = args, []
        else:
            name, cmd = a.split("=", 1)
            commands.append((name, cmd))
    if drop and os.geteuid() != 0:
        print(f"{label}: skipped, dropping the page cache needs root")
        return 0
    print(f"{label}: load average before {open('/proc/loadavg').read().split()[:3]}, "
          f"{os.cpu_count()} cores, median of {runs} runs" + (", page cache dropped before each" if drop else ", warm"),
          flush=True)
    results = {name: [] for name, _ in commands}
    for r in range(runs + (0 if drop else 1)):
        for name, cmd in commands:
            m = run(cmd, drop)
            if drop or r > 0:
                results[name].append(m)
                print(f"    run {len(results[name])} {name}: {m[0] * 1000:.0f} ms", flush=True)
    med = {}
    for name, _ in commands:
        ms = results[name]
        med[name] = tuple(statistics.median(m[i] for m in ms) for i in range(4))
        w, c, k, work = med[name]
        alone = f"   work alone {work * 1000:7.0f} ms" if work != w else ""
        print(f"  {name:<14} wall {w * 1000:9.0f} ms   cpu {c * 1000:9.0f} ms   peak {k:7.1f} MB{alone}   "
              f"(walls {', '.join(f'{m[0] * 1000:.0f}' for m in ms)})")
    ok = True
    for spec in ratios:
        kind, _, rest = spec.rpartition(":") if ":" in spec else ("", "", spec)
        pair, limit = rest.split("<=")
        a, b = pair.split("/")
        i = {"": 0, "cpu": 1, "mem": 2, "work": 3}[kind]
        value = med[a][i] / med[b][i]
        good = value <= float(limit)
        ok = ok and good
        what = {"": "wall (whole processes)", "cpu": "cpu", "mem": "peak memory", "work": "wall (work alone)"}[kind]
        print(f"  {what} {a}/{b} = {value:.2f} (target <= {limit}) {'met' if good else 'NOT MET'}")
    print(f"  load average after {open('/proc/loadavg').read().split()[:3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
