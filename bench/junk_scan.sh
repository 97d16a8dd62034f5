#!/usr/bin/env bash
# Times the junk scan of a generated cache tree beside `du -s` and `gdu -np` of the same tree, each
# run in turn on the same warm cache, and prints the medians, the ratios and the load average.
# Targets: at most 0.5 x du -s and 1.0 x gdu -np. The tree is made once by make-tree and kept.
#   KELVARO_BENCH_DIR   where the tree lives (default /tmp/kelvaro-bench)
#   FILES               files in the tree (default 200000; 1000000 for the large run)
#   RUNS                timed runs of each (default 5)
#   MAKE_TREE           path of make-tree (default: found in the shared folder beside the checkout)
#   KELVARO_BENCH_BUILD build folder (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."

files=${FILES:-200000}
runs=${RUNS:-5}
work=${KELVARO_BENCH_DIR:-/tmp/kelvaro-bench}
. bench/make_tree_path.sh

# gdu comes from Debian, for this benchmark only.
if ! command -v gdu >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends gdu >/dev/null
fi

home="$work/home-$files"
if [ ! -d "$home/.cache" ]; then
    mkdir -p "$home"
    python3 "$make_tree" cache "$home/.cache" --files "$files"
fi

targets=bench_junk_scan
. bench/bench_build.sh

python3 bench/compare.py --runs "$runs" --label "junk scan of a $files-file cache tree" \
    "ours=env KELVARO_BENCH_HOME=$home $build/bin/bench_junk_scan --once" \
    "du=du -s $home/.cache" \
    "gdu=gdu -np $home/.cache" \
    -- "ours/du<=0.5" "ours/gdu<=1.0" "work:ours/du<=0.5" "work:ours/gdu<=1.0"
