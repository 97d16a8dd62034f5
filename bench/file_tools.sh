#!/usr/bin/env bash
# Times the large-file walk beside `find -size` and the duplicate search beside jdupes, fdupes and
# rmlint, on one generated home tree with the page cache warm, checks that all four duplicate
# finders report the same groups, and prints the ratios. The tree is made in a scratch folder under
# /tmp and deleted at the end.
#   SCALE      make-tree scale (default 2: about 12,000 files, 3.8 GB)
#   MAKE_TREE  path of make-tree (default: found in the shared folder beside the checkout)
set -euo pipefail
cd "$(dirname "$0")/.."

scale=${SCALE:-2}
. bench/make_tree_path.sh

# The peers come from Debian, for this benchmark only.
missing=()
for p in jdupes fdupes rmlint; do
    command -v "$p" >/dev/null || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build=${KELVARO_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARO_BENCH=ON -DKELVARO_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_file_tools --parallel 4 >/dev/null

work=$(mktemp -d /tmp/kelvaro-file-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
tree="$work/home"
python3 "$make_tree" home "$tree" --scale "$scale"
# Same cache state for everyone: every file read once before any timing.
find "$tree" -type f -exec cat {} + >/dev/null

export KELVARO_BENCH_TREE="$tree"
"$build/bin/bench_file_tools" --groups "$work/ours.txt"
jdupes -r -A -q -X size+=:1000000 "$tree" >"$work/jdupes.txt"
fdupes -r -A -q -G 1000000 "$tree" >"$work/fdupes.txt" 2>/dev/null
rmlint -T df -s 1000000-1000000000000 -o fdupes "$tree" >"$work/rmlint.txt"
"$build/bin/bench_file_tools" --benchmark_out="$work/times.json" --benchmark_out_format=json >/dev/null

python3 - "$work" "$tree" <<'PY'
import json, os, sys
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

ours = normalised(f"{work}/ours.txt")
same = True
for peer in ("jdupes", "fdupes", "rmlint"):
    theirs = normalised(f"{work}/{peer}.txt")
    print(f"{peer}: {len(theirs)} groups, {'same as ours' if theirs == ours else 'DIFFERENT from ours'}")
    same = same and theirs == ours
print(f"ours: {len(ours)} groups")

t = {b["name"].split("/")[0]: b["real_time"] for b in json.load(open(f"{work}/times.json"))["benchmarks"]}
man = json.load(open(tree.rstrip("/") + ".manifest.json"))
print(f"tree: {man['files']:,} files, {man['bytes'] / 1e9:.2f} GB")
print(f"large-file walk {t['largeFileWalk']:.1f} ms, find -size {t['findSize']:.1f} ms, "
      f"ratio {t['largeFileWalk'] / t['findSize']:.2f} (target <= 1.2)")
print(f"large-file walk {t['largeFileWalk']:.1f} ms, find -size with the same folders pruned "
      f"{t['findSizePruned']:.1f} ms, ratio {t['largeFileWalk'] / t['findSizePruned']:.2f}")
for peer in ("jdupes", "fdupes", "rmlint"):
    print(f"duplicate search {t['duplicateSearch']:.0f} ms, {peer} {t[peer]:.0f} ms, "
          f"ratio {t['duplicateSearch'] / t[peer]:.2f}" + (" (target < 1)" if peer == "jdupes" else ""))
sys.exit(0 if same else 1)
PY
