#!/usr/bin/env bash
# Times the large-file walk beside `find -size`, and the duplicate search (walk and search) beside
# jdupes, on one generated home tree: each command run in turn, medians of RUNS runs, warm and
# then with the page cache dropped before every run (root only). Checks that jdupes finds the same
# groups, and prints the ratios and the load average. Targets: walk at most 0.5 x find; search at
# most 0.5 x jdupes in wall time, 1.5 x in CPU time and peak memory.
#   SCALE      make-tree scale (default 1: about 6,000 files, 1.8 GB; 4: about 24,000 files)
#   RUNS       timed runs of each (default 5)
#   KELVARO_BENCH_DIR   where the tree lives (default /tmp/kelvaro-bench); kept for later runs
#   MAKE_TREE  path of make-tree (default: found in the shared folder beside the checkout)
#   KELVARO_BENCH_BUILD build folder (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."

scale=${SCALE:-1}
runs=${RUNS:-5}
work=${KELVARO_BENCH_DIR:-/tmp/kelvaro-bench}
. bench/make_tree_path.sh

# jdupes comes from Debian, for this benchmark only.
if ! command -v jdupes >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends jdupes >/dev/null
fi

tree="$work/home-s$scale"
if [ ! -d "$tree" ]; then
    mkdir -p "$work"
    python3 "$make_tree" home "$tree" --scale "$scale"
fi
# Same cache state for everyone: every file read once before any timing.
find "$tree" -type f -exec cat {} + >/dev/null

targets="bench_file_tools walk_once"
. bench/bench_build.sh
out=$(mktemp -d /tmp/kelvaro-file-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT
ours="env KELVARO_BENCH_TREE=$tree $build/bin/bench_file_tools"
jdupes="jdupes -r -A -q -X size+=:1000000 $tree"

# SHA-256 takes the processor's SHA instructions: OpenSSL with them hidden is much slower.
if grep -qw sha_ni /proc/cpuinfo; then
    fast=$(openssl speed -evp sha256 -bytes 262144 -seconds 1 2>/dev/null | awk '/^sha256/ {print $2}')
    slow=$(OPENSSL_ia32cap=":~0x20000000" openssl speed -evp sha256 -bytes 262144 -seconds 1 2>/dev/null |
        awk '/^sha256/ {print $2}')
    echo "SHA-256: $fast with the SHA instructions, $slow with them hidden"
fi

$ours --groups "$out/ours.txt" >/dev/null
$jdupes >"$out/jdupes.txt"
python3 - "$out" "$tree" <<'PY'
import os, sys
work, tree = sys.argv[1], sys.argv[2]

def groups(path):
    out, cur = [], []
    for line in open(path, encoding="utf-8", errors="surrogateescape"):
        line = line.rstrip("\n")
        if line:
            cur.append(line)
        elif cur:
            out.append(cur)
            cur = []
    if cur:
        out.append(cur)
    return out

def normalised(path):
    # Each group as the set of files (device, inode) it holds, within what the program searches:
    # files of at least 1,000,000 bytes outside hidden folders and the top-level Library.
    found = set()
    for g in groups(path):
        ids = set()
        for p in g:
            parts = os.path.relpath(p, tree).split("/")
            if parts[0] == "Library" or any(x.startswith(".") for x in parts):
                continue
            st = os.stat(p)
            if st.st_size >= 1_000_000:
                ids.add((st.st_dev, st.st_ino))
        if len(ids) >= 2:
            found.add(frozenset(ids))
    return found

ours, theirs = normalised(f"{work}/ours.txt"), normalised(f"{work}/jdupes.txt")
print(f"groups: ours {len(ours)}, jdupes {len(theirs)}, {'the same' if ours == theirs else 'DIFFERENT'}")
sys.exit(0 if ours == theirs else 1)
PY

# The walk as a whole process: a program of the walk alone, given the tree as find is.
python3 bench/compare.py --runs "$runs" --label "large-file walk, scale $scale" \
    "ours=$build/bin/walk_once $tree" "find=find $tree -type f -size +99999999c" \
    -- "ours/find<=0.5" "work:ours/find<=0.5"
for cache in warm cold; do
    drop=()
    [ "$cache" = cold ] && drop=(--drop-caches)
    python3 bench/compare.py --runs "$runs" "${drop[@]}" --label "duplicate search, scale $scale, $cache" \
        "ours=$ours --groups $out/ours.txt" "jdupes=$jdupes" \
        -- "ours/jdupes<=0.5" "work:ours/jdupes<=0.5" "cpu:ours/jdupes<=1.5" "mem:ours/jdupes<=1.5"
done
mkdir -p "$out/empty"
base=$( { /usr/bin/time -f '%M' env KELVARO_BENCH_TREE="$out/empty" "$build/bin/bench_file_tools" --walk >/dev/null; } 2>&1)
echo "the program with nothing to search: $base KB peak (Qt and the C++ runtime)"
# What starting costs: the walk program on an empty folder beside a program that does nothing.
python3 bench/compare.py --runs 15 --label "start" "walk_once=$build/bin/walk_once $out/empty" "true=/bin/true" --
