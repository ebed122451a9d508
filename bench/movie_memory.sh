#!/usr/bin/env bash
# fxhost's peak memory while encoding a movie, at a few lengths: the same at every length when nothing
# grows with the frames. Renders the 1920x1080 test card into ProRes 4444 with alpha and prints, for
# each frame count, the peak resident memory (/usr/bin/time's "Maximum resident set size").
#   bench/movie_memory.sh [FRAMES ...]     default: 10 240
# Environment: FXHOST (build/bin/fxhost), JOBS (2).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
fxhost=${FXHOST:-$here/build/bin/fxhost}
jobs=${JOBS:-2}
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10 240)

[ -x "$fxhost" ] || { echo "movie_memory: no fxhost at $fxhost (build first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "movie_memory: needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for count in "${counts[@]}"; do
  /usr/bin/time -v -o "$work/time.txt" "$fxhost" render --layer testcard:1920x1080 --frames "0-$((count - 1))" \
    --jobs "$jobs" --quiet -o "$work/movie.mov"
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  printf '%6d frames: peak %d MB\n' "$count" $((peak / 1024))
done
