#!/usr/bin/env bash
# The main thread's lateness while the program's stores write their files (write_lateness: the
# Light/Dark choice, a junk scan's figure, a clean's log entry, the day's first scan), first on a
# quiet disk, then beside a writer that copies a large file to the same disk and syncs it, over and
# over (dd of 512 MiB with conv=fsync, in a loop). Target: no action holds the main thread 50 ms.
#   ROUNDS              rounds of each action (default 30)
#   KELVARO_BENCH_DIR   where the files are made (default /var/tmp/kelvaro-write-lateness; emptied);
#                       on the disk to measure, not a tmpfs
#   KELVARO_BENCH_BUILD build folder (default build-bench)
#   KELVARO_BEFORE      another write_lateness program (e.g. built before a change), run beside ours
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-30}
work=${KELVARO_BENCH_DIR:-/var/tmp/kelvaro-write-lateness}

targets=write_lateness
. bench/bench_build.sh
ours="$build/bin/write_lateness"
rm -rf "$work"
mkdir -p "$work"
writer=""
stop_writer() {
    if [ -n "$writer" ]; then
        kill "$writer" 2>/dev/null || true
        wait "$writer" 2>/dev/null || true
        writer=""
    fi
    rm -f "$work/big"
}
trap 'stop_writer; rm -rf "$work"' EXIT

sides() { # what
    echo "ours, $1 (load $(cut -d' ' -f1-3 /proc/loadavg))"
    "$ours" "$work/ours" "$rounds"
    if [ -n "${KELVARO_BEFORE:-}" ]; then
        echo "before, $1 (load $(cut -d' ' -f1-3 /proc/loadavg))"
        "$KELVARO_BEFORE" "$work/before" "$rounds"
    fi
}

echo "$(nproc) cores; $rounds rounds of each action; files under $work ($(df -T "$work" | awk 'NR == 2 { print $2 }'))"
sides "quiet disk"
# The writer loop and its dd are stopped by their numbers, never by name.
(
    trap 'kill "$dd" 2>/dev/null; exit 0' TERM
    while :; do
        dd if=/dev/zero of="$work/big" bs=1M count=512 conv=fsync status=none &
        dd=$!
        wait "$dd"
    done
) &
writer=$!
sleep 3
sides "beside a writer syncing 512 MiB in a loop"
stop_writer
