#!/usr/bin/env bash
# Times the junk scan of a 200,000-file cache tree beside `du -s` of the same tree, and prints the
# ratio (the target is at most 1.5). The tree is made once by make-tree and kept for later runs.
#   KELVARO_BENCH_DIR   where the tree lives (default /tmp/kelvaro-bench)
#   FILES               files in the tree (default 200000)
#   MAKE_TREE           path of make-tree (default: found in the shared folder beside the checkout)
set -euo pipefail
cd "$(dirname "$0")/.."

files=${FILES:-200000}
work=${KELVARO_BENCH_DIR:-/tmp/kelvaro-bench}
. bench/make_tree_path.sh

home="$work/home-$files"
if [ ! -d "$home/.cache" ]; then
    mkdir -p "$home"
    python3 "$make_tree" cache "$home/.cache" --files "$files"
fi

build=${KELVARO_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARO_BENCH=ON -DKELVARO_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_junk_scan --parallel 4 >/dev/null

out="$build/junk_scan.json"
KELVARO_BENCH_HOME="$home" "$build/bin/bench_junk_scan" --benchmark_out="$out" --benchmark_out_format=json
python3 - "$out" "$files" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
ours, du = runs["junkScanCaches"], runs["duSummary"]
print(f"cache tree of {int(sys.argv[2]):,} files: junk scan {ours:.0f} ms, du -s {du:.0f} ms, "
      f"ratio {ours / du:.2f} (target <= 1.5)")
PY
