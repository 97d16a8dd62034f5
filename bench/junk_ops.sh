#!/usr/bin/env bash
# The clean of N cache items (every top-level entry of a home's .cache, every other one a folder)
# into the home's Trash beside `gio trash` of the same items, and the purge of what the clean moved
# beside `rm -rf` of the same Trash entries. Each round makes a fresh tree for each side; the sides
# alternate which goes first; medians of RUNS rounds. Ours is timed from the request to the model
# saying it ended (the scan before the clean is not counted; the purge's 0.8 s pause that lets the
# file system count the freed space is left out), with the main thread's worst stall during each;
# the peers as whole processes. The main thread's lateness (worst and 99th percentile of a 10 ms
# timer) is read during each action and over a quiet window of the same length after it, which shows
# the machine's own delays. Targets: the clean at least as fast as gio trash; the window never
# stalls more than 50 ms.
#   N                   items (default 20000)
#   RUNS                rounds (default 3)
#   KELVARO_BENCH_DIR   where the trees are made (default /var/tmp/kelvaro-junk-ops; emptied)
#   KELVARO_BENCH_BUILD build folder (default build-bench)
#   KELVARO_BEFORE      another junk_ops program (e.g. built before a change), run as a third side
set -euo pipefail
cd "$(dirname "$0")/.."
n=${N:-20000}
runs=${RUNS:-3}
work=${KELVARO_BENCH_DIR:-/var/tmp/kelvaro-junk-ops}

# gio comes from Debian's GLib tools, for this benchmark only.
if ! command -v gio >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends libglib2.0-bin >/dev/null
fi

targets=junk_ops
. bench/bench_build.sh
ops="$build/bin/junk_ops"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

now_ms() { date +%s%3N; }
fresh() { # side
    rm -rf "$work/$1"
    mkdir -p "$work/$1"
    "$ops" make "$work/$1" "$n"
    sync
}
ours() {
    fresh ours
    "$ops" run "$work/ours" | tee -a "$work/ours.txt"
}
before() {
    [ -n "${KELVARO_BEFORE:-}" ] || return 0
    fresh before
    "$KELVARO_BEFORE" run "$work/before" | sed 's/\([a-z_]*_ms\)/before_\1/g' | tee -a "$work/before.txt"
}
peers() {
    fresh peer
    local home="$work/peer" start
    start=$(now_ms)
    (cd "$home/.cache" && find . -mindepth 1 -maxdepth 1 -print0 |
        env -u XDG_DATA_HOME HOME="$home" xargs -0 gio trash)
    echo "gio_ms $(($(now_ms) - start))" | tee -a "$work/peer.txt"
    local left
    left=$(find "$home/.cache" -mindepth 1 -maxdepth 1 | wc -l)
    [ "$left" -eq 0 ] || echo "gio trash left $left items"
    start=$(now_ms)
    rm -rf "$home/.local/share/Trash/files" "$home/.local/share/Trash/info"
    echo "rm_ms $(($(now_ms) - start))" | tee -a "$work/peer.txt"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; $n items, $runs rounds"
for r in $(seq "$runs"); do
    echo "round $r (load $(cut -d' ' -f1 /proc/loadavg))"
    if [ $((r % 2)) -eq 1 ]; then ours; before; peers; else peers; before; ours; fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work" <<'PY'
import os, statistics, sys
work = sys.argv[1]
vals = {}
for side in ("ours", "before", "peer"):
    if not os.path.exists(f"{work}/{side}.txt"):
        continue
    for line in open(f"{work}/{side}.txt"):
        parts = line.split()
        for k, v in zip(parts[0::2], parts[1::2]):
            if k.endswith("_ms"):
                vals.setdefault(k, []).append(float(v))
med = {k: statistics.median(v) for k, v in vals.items()}
for k in ("clean_ms", "gio_ms", "purge_ms", "rm_ms"):
    print(f"  {k:<10} median {med[k]:9.0f}   ({', '.join(f'{x:.0f}' for x in vals[k])})")
print(f"  clean / gio trash = {med['clean_ms'] / med['gio_ms']:.3f} (target <= 1)")
print(f"  purge / rm -rf    = {med['purge_ms'] / med['rm_ms']:.2f}")
if "before_clean_ms" in med:
    for k in ("before_clean_ms", "before_purge_ms"):
        print(f"  {k:<16} median {med[k]:9.0f}   ({', '.join(f'{x:.0f}' for x in vals[k])})")
    print(f"  before: clean / gio trash = {med['before_clean_ms'] / med['gio_ms']:.3f}")
print("  main thread's lateness per round, max / 99th percentile (ms); target: max <= 50 during the actions")
for name in ("clean_stall", "clean_idle", "rescan_stall", "purge_stall", "purge_idle"):
    if f"{name}_max_ms" not in vals:
        continue
    rounds = zip(vals[f"{name}_max_ms"], vals[f"{name}_p99_ms"])
    print(f"  {name:<13} " + "   ".join(f"{a:.0f} / {b:.0f}" for a, b in rounds))
PY
