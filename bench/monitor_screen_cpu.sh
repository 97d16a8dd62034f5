#!/usr/bin/env bash
# CPU use of the monitor screen (the live sampler ticking every 2 s and the screen refreshing in
# place, in a 980 × 640 window) beside Stacer's dashboard, both on one Xvfb display in the same run:
# each process is started, given time to settle, then its user + system time is read from
# /proc/PID/stat at the start and the end of the same window.
#
#   bash bench/monitor_screen_cpu.sh [seconds]      (default 60)
#
# Installs Xvfb and Stacer when missing; builds the benchmarks into build-bench/ (or
# $KELVARO_BENCH_BUILD) when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
window=${1:-60}
build=${KELVARO_BENCH_BUILD:-build-bench}

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v stacer >/dev/null || need+=(stacer)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" || true
fi

bash scripts/deps
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARO_BENCH=ON -DKELVARO_TESTS=OFF >/dev/null
cmake --build "$build" --target monitor_screen >/dev/null

scratch=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=("$!")
sleep 2
export DISPLAY=$display QT_QPA_PLATFORM=xcb

"$build/bin/monitor_screen" $((window + 60)) &
screen_pid=$!
pids+=("$screen_pid")

stacer_pid=""
if command -v stacer >/dev/null; then
    # Stacer opens on its dashboard; a scratch home keeps its settings out of the user's.
    HOME=$scratch stacer >/dev/null 2>&1 &
    stacer_pid=$!
    pids+=("$stacer_pid")
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

sleep 10
hz=$(getconf CLK_TCK)
declare -A before
names=(monitor_screen stacer)
declare -A pid_of=([monitor_screen]=$screen_pid [stacer]=$stacer_pid)
for n in "${names[@]}"; do
    [ -n "${pid_of[$n]}" ] && before[$n]=$(ticks "${pid_of[$n]}")
done
start=$(date +%s.%N)
sleep "$window"
end=$(date +%s.%N)

printf '%-15s %12s %14s\n' process "cpu seconds" "% of one core"
declare -A used
for n in "${names[@]}"; do
    p=${pid_of[$n]}
    if [ -z "$p" ] || [ ! -r "/proc/$p/stat" ]; then
        printf '%-15s %12s %14s\n' "$n" - "not running"
        continue
    fi
    after=$(ticks "$p")
    used[$n]=$(awk -v a="$after" -v b="${before[$n]}" -v hz="$hz" 'BEGIN { printf "%.3f", (a - b) / hz }')
    awk -v n="$n" -v c="${used[$n]}" -v s="$start" -v e="$end" \
        'BEGIN { printf "%-15s %12.2f %14.3f\n", n, c, 100 * c / (e - s) }'
done
if [ -n "${used[stacer]:-}" ]; then
    awk -v k="${used[monitor_screen]}" -v s="${used[stacer]}" \
        'BEGIN { if (s > 0) printf "ratio: %.2f × Stacer (target at most 0.5)\n", k / s }'
fi
printf 'window: %s s, clock ticks of %s Hz\n' "$window" "$hz"
