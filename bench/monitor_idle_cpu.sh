#!/usr/bin/env bash
# Idle CPU use of the live sampler beside top and btop, measured in the same run: each process is
# started, given a few seconds to settle, then its user + system time is read from /proc/PID/stat
# at the start and the end of the same window. All three refresh every 2 s.
#
#   bash bench/monitor_idle_cpu.sh [seconds]      (default 120)
#
# Builds the benchmarks into build-bench/ (or $KELVARO_BENCH_BUILD) when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
window=${1:-120}
build=${KELVARO_BENCH_BUILD:-build-bench}

need=()
command -v btop >/dev/null || need+=(btop)
command -v tmux >/dev/null || need+=(tmux)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

bash scripts/deps
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARO_BENCH=ON -DKELVARO_TESTS=OFF >/dev/null
cmake --build "$build" --target monitor_idle >/dev/null

scratch=$(mktemp -d)
session="kelvaro-bench-$$"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    tmux kill-session -t "$session" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

"$build/bin/monitor_idle" $((window + 30)) &
sampler=$!
pids+=("$sampler")

top -b -d 2 -n $(((window + 30) / 2)) >/dev/null &
top_pid=$!
pids+=("$top_pid")

# btop draws on a terminal: run it in a detached tmux pane, refreshing every 2000 ms.
mkdir -p "$scratch/config/btop"
printf 'update_ms = 2000\n' >"$scratch/config/btop/btop.conf"
tmux new-session -d -s "$session" -x 200 -y 50 \
    "exec env XDG_CONFIG_HOME=$scratch/config HOME=$scratch btop"
btop_pid=$(tmux display -p -t "$session" '#{pane_pid}')

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

sleep 5
hz=$(getconf CLK_TCK)
declare -A before
names=(sampler top btop)
declare -A pid_of=([sampler]=$sampler [top]=$top_pid [btop]=${btop_pid:-})
for n in "${names[@]}"; do
    [ -n "${pid_of[$n]}" ] && before[$n]=$(ticks "${pid_of[$n]}")
done
start=$(date +%s.%N)
sleep "$window"
end=$(date +%s.%N)

printf '%-10s %12s %14s\n' process "cpu seconds" "% of one core"
for n in "${names[@]}"; do
    p=${pid_of[$n]}
    if [ -z "$p" ] || [ ! -r "/proc/$p/stat" ]; then
        printf '%-10s %12s %14s\n' "$n" - "not running"
        continue
    fi
    after=$(ticks "$p")
    awk -v n="$n" -v a="$after" -v b="${before[$n]}" -v hz="$hz" -v s="$start" -v e="$end" \
        'BEGIN { c = (a - b) / hz; printf "%-10s %12.2f %14.3f\n", n, c, 100 * c / (e - s) }'
done
printf 'window: %s s, clock ticks of %s Hz\n' "$window" "$hz"
