#!/usr/bin/env bash
# The frei0r filter inside FFmpeg against FFmpeg's own block shuffle, in one pipeline each: the same
# source, size and frame count, and beside them the same pipeline with no filter (what decoding the
# source and converting it to RGBA costs by itself).
#   bench/compare_frei0r.sh [WxH ...]        default: 1920x1080 3840x2160
# Environment: FRAMES (100), RUNS (3; the fastest run of each counts), JOBS (FFmpeg's filter threads:
#   the machine's cores), MODULES (build/frei0r), FFMPEG (ffmpeg).
# Source: FFmpeg's testsrc2 picture at 25 frames a second, as RGBA. The module plays the puzzle by
# itself (Steps Per Second 20, so the 100 frames show 80 steps on the default 3 x 4 grid);
# shufflepixels moves blocks of a quarter width and a third height. Output null.
# Columns: frames per second of each pipeline by wall time; ratio = frei0r fps / shufflepixels fps
# (above 1: the module is faster); cpu_ratio the same by CPU seconds; "net" ratios take the
# no-filter pipeline's time away from both first (the filters' own cost).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
frames=${FRAMES:-100}
runs=${RUNS:-3}
jobs=${JOBS:-$(nproc)}
modules=${MODULES:-$here/build/frei0r}
ffmpeg=${FFMPEG:-ffmpeg}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160)

[ -f "$modules/zelkra15puzzle.so" ] || { echo "compare_frei0r: no module in $modules (build first)" >&2; exit 2; }
command -v "$ffmpeg" > /dev/null || { echo "compare_frei0r: no $ffmpeg on PATH" >&2; exit 2; }
export FREI0R_PATH=$modules
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "WALL CPU" in seconds of the fastest (by wall time) of $runs runs of the command given.
fastest() {
  local best="" line
  for ((i = 0; i < runs; i++)); do
    timeout 1800 /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" > /dev/null 2> "$work/stderr" ||
      { cat "$work/stderr" >&2; echo "compare_frei0r: failed: $*" >&2; exit 1; }
    line=$(awk '{ print $1, $2 + $3 }' "$work/time")
    best=$(awk -v run="$line" -v best="$best" 'BEGIN { split(run, r, " "); split(best, b, " ");
      print (best == "" || r[1] < b[1]) ? run : best }')
  done
  echo "$best"
}

# One pipeline over the source at SIZE with the filters given after format=rgba.
pipeline() {
  fastest "$ffmpeg" -nostdin -hide_banner -v error -threads "$jobs" -filter_threads "$jobs" \
    -f lavfi -i "testsrc2=size=$1:rate=25" -frames:v "$frames" -vf "format=rgba$2" -f null -
}

printf '%-10s %6s %9s %10s %12s %7s %10s %9s\n' size frames none_fps frei0r_fps shuffle_fps ratio cpu_ratio net_ratio
for size in "${sizes[@]}"; do
  width=${size%x*}
  height=${size#*x}
  none=$(pipeline "$size" "")
  frei0r=$(pipeline "$size" ",frei0r=zelkra15puzzle:0.5|1||n|n|0.0006|0.0008|n|0|0.2|y")
  shuffle=$(pipeline "$size" ",shufflepixels=m=block:width=$((width / 4)):height=$((height / 3))")
  awk -v s="$size" -v n="$frames" -v none="$none" -v fr="$frei0r" -v sh="$shuffle" 'BEGIN {
    split(none, z, " "); split(fr, f, " "); split(sh, b, " ");
    net_f = f[1] - z[1]; net_b = b[1] - z[1];
    printf "%-10s %6d %9.1f %10.1f %12.1f %6.2fx %9.2fx %8.2fx\n", s, n, n / z[1], n / f[1], n / b[1],
      b[1] / f[1], b[2] / f[2], (net_f > 0 ? net_b / net_f : 0) }'
done
