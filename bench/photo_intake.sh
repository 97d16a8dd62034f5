#!/usr/bin/env bash
# Photo intake beside vipsthumbnail and ImageMagick's convert on the same generated files, and the
# request folder with eight photos:
#   24 MP JPEGs: ours (read once, checked, decoded by the photo decoder at a reduced scale, shrunk to
#                1600 px, JPEG 80 without metadata) against `vipsthumbnail -s 1600x1600 -o
#                …[Q=80,strip]` and `convert -resize 1600x1600> -quality 80 -strip`; ours must be
#                within 1.5 x vips and faster than convert.
#   decoder:     the same pick of eight with each picture decoded in the program's own process, one
#                after the other (as before the decoder), on the 24 MP JPEGs and on 2 MP JPEGs (where
#                the decoder's start weighs most); median of three runs each: the pick by the
#                decoder may take at most 25 % or 50 ms a photo longer.
#   100 MP PNG:  ours under 3 s with a peak memory under 600 MB, the program's and the decoder's.
#   send:        the folder with 8 photos and the sheet, under 500 ms.
#   PHOTO_DIR    folder for the generated files (default /var/tmp/kelvaro-photo-bench)
#   PHOTO_COUNT  number of 24 MP JPEGs (default 8)
#   PHOTO_INTAKE an already built photo_intake to run instead of building one
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${PHOTO_DIR:-/var/tmp/kelvaro-photo-bench}
count=${PHOTO_COUNT:-8}

# The peers come from Debian, for this benchmark only.
missing=()
command -v vipsthumbnail >/dev/null || missing+=(libvips-tools)
# ImageMagick's own convert (another program of that name may come first on PATH).
real_convert() {
    for c in /usr/bin/convert $(command -v convert || true); do
        if "$c" -version 2>/dev/null | grep -q '^Version: ImageMagick'; then
            echo "$c"
            return
        fi
    done
}
[ -n "$(real_convert)" ] || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

convert=$(real_convert)

bin=${PHOTO_INTAKE:-}
if [ -z "$bin" ]; then
    build=${KELVARO_BENCH_BUILD:-build-bench}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARO_BENCH=ON -DKELVARO_TESTS=OFF >/dev/null
    cmake --build "$build" --target photo_intake --parallel 2 >/dev/null
    bin="$build/bin/photo_intake"
fi
export QT_QPA_PLATFORM=offscreen

mkdir -p "$dir/in" "$dir/vips" "$dir/magick" "$dir/send"
if [ ! -f "$dir/in/big.png" ] || [ ! -d "$dir/in/small" ]; then
    "$bin" make "$dir/in" "$count"
fi

now() { date +%s.%N; }
seconds() { awk '{ print $6 / 1000 }'; }
ours=$("$bin" intake "$dir/in" | seconds)
t0=$(now)
vipsthumbnail -s 1600x1600 -o "$dir/vips/%s.jpg[Q=80,strip]" "$dir"/in/*.jpg
t1=$(now)
for f in "$dir"/in/*.jpg; do
    "$convert" "$f" -resize '1600x1600>' -quality 80 -strip "$dir/magick/$(basename "$f")"
done
t2=$(now)
python3 - "$count" "$ours" "$t0" "$t1" "$t2" <<'PY'
import sys
count, ours, t0, t1, t2 = sys.argv[1], *map(float, sys.argv[2:])
vips, magick = t1 - t0, t2 - t1
print(f"jpeg x{count}: ours {ours:.2f} s, vipsthumbnail {vips:.2f} s (ratio {ours / vips:.2f}, "
      f"target <= 1.5), convert {magick:.2f} s (ratio {ours / magick:.2f}, target < 1)")
PY

# Median of three alternating runs each, the machine's load changing under them.
median3() { sort -n | sed -n 2p; }
runs() { for _ in 1 2 3; do "$bin" intake "$1" | seconds >>"$dir/apart.txt"; "$bin" intake "$1" here | seconds >>"$dir/here.txt"; done; }
compare() {
    rm -f "$dir/apart.txt" "$dir/here.txt"
    runs "$2"
    echo "$1 $(median3 <"$dir/apart.txt") $(median3 <"$dir/here.txt")"
    rm -f "$dir/apart.txt" "$dir/here.txt"
}
{ compare "24 MP" "$dir/in"; compare "2 MP" "$dir/in/small"; } | python3 -c '
import sys
count = int(sys.argv[1])
for line in sys.stdin:
    mp, _, apart, here = line.split()
    apart, here = float(apart), float(here)
    more = (apart - here) / count * 1000
    print(f"pick of {count} {mp} MP JPEGs: {apart:.2f} s by the decoder, {here:.2f} s decoded in the program "
          f"(ratio {apart / here:.2f}, {more:+.0f} ms a photo; target <= 1.25 or <= +50 ms a photo)")
' "$count"

"$bin" png "$dir/in/big.png" |
    awk '{ printf "100 MP PNG by the decoder: %.2f s, peak %s MB here, %s MB in the decoder\n", $6 / 1000, $8, $10 }'
"$bin" png "$dir/in/big.png" here | awk '{ printf "100 MP PNG in the program: %.2f s, peak %s MB\n", $6 / 1000, $8 }'
rm -rf "$dir/send"/*
"$bin" send "$dir/send" | awk '{ printf "send with 8 photos and the sheet: %s ms\n", $5 }'
rm -rf "$dir/send" "$dir/vips" "$dir/magick"
