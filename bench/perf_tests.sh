#!/usr/bin/env bash
# The SSD speed test beside fio and the RAM pattern test beside memtester, run as the program runs
# them (through the test models, with a 10 ms timer on the main thread), and the ratios:
#   SSD: write and read MB/s for 1 and 2 GiB files, direct I/O, 8 MiB blocks, a flush at the end
#        of writing, median of three runs each; the folder's file system; no file may be left.
#   RAM: fill and verify throughput (bytes written and compared per second) of every pattern
#        beside memtester's closest tests on the same size, one loop; patterns beside a plain
#        single-thread memset and read loop.
#   PERF_DIR   folder for the test files, on the disk to measure (default /var/tmp/kelvaro-perf-bench;
#              made with mode 0700 and removed at the end)
#   RAM_BYTES  memory to test (default 536870912, two 256 MiB chunks)
#   PERF_TESTS an already built perf_tests to run instead of building one
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${PERF_DIR:-/var/tmp/kelvaro-perf-bench}
ram_bytes=${RAM_BYTES:-536870912}

# The peers come from Debian, for this benchmark only.
missing=()
for p in fio memtester; do
    command -v "$p" >/dev/null || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

bin=${PERF_TESTS:-}
if [ -z "$bin" ]; then
    build=${KELVARO_BENCH_BUILD:-build-bench}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARO_BENCH=ON -DKELVARO_TESTS=OFF >/dev/null
    cmake --build "$build" --target perf_tests --parallel 4 >/dev/null
    bin="$build/bin/perf_tests"
fi

mkdir -p "$dir"
chmod 0700 "$dir"
work=$(mktemp -d /tmp/kelvaro-perf-bench.XXXXXX)
trap 'rm -rf "$work"; rm -f "$dir/fio.tmp"; rmdir "$dir" 2>/dev/null || true' EXIT

echo "folder: $dir ($(stat -f -c %T "$dir"))"
"$bin" idle 10 >"$work/idle.txt"
for gib in 1 2; do
    for run in 1 2 3; do
        "$bin" ssd "$dir" "$gib" >"$work/ours-$gib-$run.txt"
        left=$(find "$dir" -mindepth 1 | wc -l)
        if [ "$left" -ne 0 ]; then
            echo "FAIL: $left file(s) left in $dir after our test"
            exit 1
        fi
        fio --name=write --filename="$dir/fio.tmp" --rw=write --bs=8M --size="${gib}G" --direct=1 \
            --end_fsync=1 --ioengine=psync --output-format=json >"$work/fio-write-$gib-$run.json"
        fio --name=read --filename="$dir/fio.tmp" --rw=read --bs=8M --size="${gib}G" --direct=1 \
            --ioengine=psync --output-format=json >"$work/fio-read-$gib-$run.json"
        rm -f "$dir/fio.tmp"
    done
done

"$bin" ram "$ram_bytes" >"$work/ours-ram.txt"
start=$(date +%s.%N)
MEMTESTER_TEST_MASK=0x6401 memtester "${ram_bytes}B" 1 >"$work/memtester.txt" 2>&1
end=$(date +%s.%N)
echo "$start $end" >"$work/memtester-time.txt"

python3 - "$work" "$ram_bytes" <<'PY'
import json, statistics, sys
work, ram = sys.argv[1], int(sys.argv[2])

def kv(path):
    out = {}
    for line in open(path):
        if "=" in line:
            k, v = line.strip().split("=", 1)
            out[k] = v
    return out

ok = True
late = []
print("SSD (MB/s, median of three)")
for gib in (1, 2):
    ours = [kv(f"{work}/ours-{gib}-{r}.txt") for r in (1, 2, 3)]
    if any("error" in o for o in ours):
        print("  error:", [o.get("error") for o in ours])
        sys.exit(1)
    late += [float(o["maxLateMs"]) for o in ours]
    w = statistics.median(float(o["write"]) for o in ours)
    r = statistics.median(float(o["read"]) for o in ours)
    fw = statistics.median(json.load(open(f"{work}/fio-write-{gib}-{n}.json"))["jobs"][0]["write"]["bw_bytes"] / 1e6
                           for n in (1, 2, 3))
    fr = statistics.median(json.load(open(f"{work}/fio-read-{gib}-{n}.json"))["jobs"][0]["read"]["bw_bytes"] / 1e6
                           for n in (1, 2, 3))
    for name, a, b in (("write", w, fw), ("read", r, fr)):
        ratio = a / b
        good = 0.9 <= ratio <= 1.1
        ok = ok and good
        print(f"  {gib} GiB {name}: ours {a:.0f}, fio {b:.0f}, ratio {ratio:.2f} {'ok' if good else 'OUTSIDE ±10 %'}")
print(f"  file system: {ours[0]['fs']}; no test file left")

o = kv(f"{work}/ours-ram.txt")
late.append(float(o["maxLateMs"]))
start, end = map(float, open(f"{work}/memtester-time.txt").read().split())
# memtester, one loop, tests Stuck Address (16 sweeps, always run), Random Value (1),
# Checkerboard (64), Walking Ones (128) and Walking Zeroes (128); each sweep writes the buffer
# and compares it once.
sweeps = 16 + 1 + 64 + 128 + 128
mt = 2 * sweeps * ram / 1e9 / (end - start)
memset, readloop = float(o["memsetGBs"]), float(o["readLoopGBs"])
print(f"RAM ({ram / 2**30:.2f} GiB; GB/s of bytes written + compared)")
print(f"  memtester (mask 0x6401, one loop): {mt:.2f}")
print(f"  plain memset {memset:.2f}, plain read loop {readloop:.2f}")
for k in range(5):
    f, v = float(o[f"pattern{k}.fillGBs"]), float(o[f"pattern{k}.verifyGBs"])
    both = 2 * f * v / (f + v)
    line = f"  pattern {k}: fill {f:.2f} ({f / memset:.0%} of memset), verify {v:.2f} ({v / readloop:.0%} of read), " \
           f"fill+verify {both:.2f}, {both / mt:.1f}x memtester"
    if k < 4:
        good = f >= 0.7 * memset and v >= 0.7 * readloop and both >= mt
        ok = ok and good
        line += " ok" if good else " BELOW TARGET"
    else:
        line += " (serial generator: reported only)"
    print(line)
w, r = float(o["writeGBs"]), float(o["readGBs"])
print(f"  whole test through the model: write {w:.2f}, read {r:.2f}, {o['seconds']} s, errors {o['errors']}, "
      f"passes {o['passes']}")
idle = float(kv(f"{work}/idle.txt")["maxLateMs"])
print(f"main thread: worst lateness of a 10 ms timer {max(late):.1f} ms during the tests (target <= 50); "
      f"{idle:.1f} ms over 10 s with no test")
print(f"  SSD runs: {', '.join(f'{x:.0f}' for x in late[:-1])} ms; RAM run: claiming {float(o['lateClaimMs']):.0f}, "
      f"testing {float(o['lateTestMs']):.0f}, releasing {float(o['lateReleaseMs']):.0f} ms")
ok = ok and max(late) <= 50 and int(o["errors"]) == 0
sys.exit(0 if ok else 1)
PY
