#!/usr/bin/env bash
# CPU use of the whole program with its window closed (`--menubar-only`: the tray icon, its tooltip
# and the hidden popover over the live sampler) beside btop refreshing at the same 2 s, measured in
# the same windows. A virtual X display of its own with a tray (trayer), a session bus of its own and
# a fresh home whose preferences say the welcome was seen; btop runs in a detached tmux pane. After a
# settle, each process's user + system time is read from /proc/PID/stat at the start and the end of
# each window; the medians of the rounds are printed. Target: the program at most 0.1 x btop.
#
#   bash bench/tray_idle_cpu.sh [seconds] [rounds]     (defaults 60 and 3)
#   KELVARO_BENCH_BUILD   build folder (default build-bench)
#   KELVARO_BEFORE        another build of the program, measured beside them (e.g. before a change)
set -euo pipefail
cd "$(dirname "$0")/.."
window=${1:-60}
rounds=${2:-3}
settle=20

# btop and trayer come from Debian, for this benchmark only.
need=()
for tool in btop tmux trayer Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || need+=("$tool")
done
if [ ${#need[@]} -gt 0 ]; then
    pkgs=()
    for tool in "${need[@]}"; do
        case $tool in
            Xvfb) pkgs+=(xvfb) ;;
            dbus-run-session) pkgs+=(dbus-daemon) ;;
            *) pkgs+=("$tool") ;;
        esac
    done
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${pkgs[@]}" >/dev/null
fi

targets=kelvaro
. bench/bench_build.sh

scratch=$(mktemp -d)
session="kelvaro-tray-bench-$$"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    tmux kill-session -t "$session" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
trayer --edge top --align right --widthtype pixel --width 160 --height 24 >/dev/null 2>&1 &
pids+=($!)
sleep 1

version=$(sed -n 's/^project(Kelvaro VERSION \([0-9]*\.[0-9]*\).*/\1/p' CMakeLists.txt)
start_program() { # name binary: each with a bus and a temporary folder of its own (one instance per pair)
    local home="$scratch/home-$1"
    mkdir -p "$home/.config/Kelvaro" "$scratch/run-$1"
    chmod 700 "$scratch/run-$1"
    printf '{"onboardingSeen": {"string": "%s"}}\n' "$version" >"$home/.config/Kelvaro/preferences.json"
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u DBUS_SESSION_BUS_ADDRESS \
        HOME="$home" XDG_RUNTIME_DIR="$scratch/run-$1" TMPDIR="$scratch/run-$1" QT_QPA_PLATFORM=xcb \
        dbus-run-session -- sh -c 'echo $$ >"$1"; exec "$2" --menubar-only' sh "$scratch/$1.pid" "$2" \
        >"$scratch/$1.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        [ -s "$scratch/$1.pid" ] && break
        sleep 0.1
    done
    pid_of[$1]=$(cat "$scratch/$1.pid")
}

declare -A pid_of
names=(program)
start_program program "$build/bin/kelvaro"
if [ -n "${KELVARO_BEFORE:-}" ]; then
    names+=(before)
    start_program before "$KELVARO_BEFORE"
fi

mkdir -p "$scratch/config/btop"
printf 'update_ms = 2000\n' >"$scratch/config/btop/btop.conf"
tmux new-session -d -s "$session" -x 200 -y 50 \
    "exec env XDG_CONFIG_HOME=$scratch/config HOME=$scratch btop"
pid_of[btop]=$(tmux display -p -t "$session" '#{pane_pid}')
names+=(btop)

sleep "$settle"
for n in "${names[@]}"; do
    if [ ! -r "/proc/${pid_of[$n]}/stat" ]; then
        echo "$n is not running:"
        cat "$scratch/$n.out" 2>/dev/null || true
        find "$scratch/home-$n" -name launch.log -exec tail -n 20 {} \; 2>/dev/null || true
        exit 1
    fi
done
if find "$scratch/home-program" -name launch.log -exec grep -qs "no system tray" {} + ; then
    echo "the program found no tray on the virtual display"
    exit 1
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
declare -A results
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for r in $(seq "$rounds"); do
    declare -A before_ticks
    for n in "${names[@]}"; do before_ticks[$n]=$(ticks "${pid_of[$n]}"); done
    start=$(date +%s.%N)
    sleep "$window"
    end=$(date +%s.%N)
    line="round $r:"
    for n in "${names[@]}"; do
        c=$(awk -v a="$(ticks "${pid_of[$n]}")" -v b="${before_ticks[$n]}" -v hz="$hz" \
            'BEGIN { printf "%.2f", (a - b) / hz }')
        results[$n]+="$c "
        line+=" $n $c s"
    done
    echo "$line  (load $(cut -d' ' -f1 /proc/loadavg))"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-10s %16s %14s\n' process "median cpu (s)" "% of one core"
declare -A med
for n in "${names[@]}"; do
    med[$n]=$(median <<<"${results[$n]}")
    awk -v n="$n" -v c="${med[$n]}" -v w="$window" 'BEGIN { printf "%-10s %16.2f %14.3f\n", n, c, 100 * c / w }'
done
# A window's figure is a few clock ticks: the totals over all windows say the ratio more finely.
total() { tr ' ' '\n' | awk '{ s += $1 } END { printf "%.2f", s }'; }
for n in "${names[@]}"; do
    [ "$n" = btop ] && continue
    awk -v n="$n" -v a="${med[$n]}" -v b="${med[btop]}" -v ta="$(total <<<"${results[$n]}")" \
        -v tb="$(total <<<"${results[btop]}")" \
        'BEGIN { if (b > 0 && tb > 0) printf "%s / btop = %.3f by the medians, %.3f by the totals (%s s / %s s) (target <= 0.1)\n", n, a / b, ta / tb, ta, tb }'
done
printf 'window: %s s, %s rounds, clock ticks of %s Hz\n' "$window" "$rounds" "$hz"
