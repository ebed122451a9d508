#!/usr/bin/env bash
# The frei0r modules inside a real host program, frames compared byte for byte with fxhost's 8-bit
# render of the same input and settings:
#   host_tests.sh ffmpeg|melt|gstreamer FXHOST VALUES_TOOL FRAMES_TOOL MODULE_DIR
# Exit 0 when every case passed, 1 naming each failed case, 77 (skipped) when the host program is
# not installed. The modules are found through FREI0R_PATH; GStreamer keeps its registry and every
# program its settings in a temporary folder; every program run is bounded by `timeout`.
set -uo pipefail

host=$1 fxhost=$2 values=$3 frames=$4 modules=$5
case $host in
  ffmpeg) program=ffmpeg ;;
  melt) program=melt ;;
  gstreamer) program=gst-launch-1.0 ;;
  *) echo "unknown host $host" >&2; exit 2 ;;
esac
if ! command -v "$program" > /dev/null; then
  echo "skipped: $program is not installed (scripts/setup.sh native installs it)"
  exit 77
fi
# (The list is read whole first: grep -q stopping early would end ffmpeg by SIGPIPE.)
if [ "$host" = ffmpeg ] && ! grep -q ' frei0r ' <<< "$(ffmpeg -hide_banner -filters 2> /dev/null)"; then
  echo "skipped: this ffmpeg is built without frei0r"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FREI0R_PATH=$modules HOME=$work/home GST_REGISTRY=$work/gst-registry.bin
mkdir -p "$HOME"
failed=()

bounded() { timeout -k 5 120 "$@"; }
fail() {
  echo "FAIL $1: $2"
  failed+=("$1")
}

# in_WxH.png and in_WxH.rgba (the same pixels), and gap pictures, made once per size.
input() {
  local size=$1
  [ -f "$work/in_$size.rgba" ] && return
  "$frames" picture "${size%x*}" "${size#*x}" 1 "$work/in_$size.png" "$work/in_$size.rgba"
  "$frames" picture "${size%x*}" "${size#*x}" 2 "$work/gap_$size.png" "$work/gap_$size.rgba"
}

# fxhost's frames 0 .. N-1 as RGBA into FILE: reference FILE SIZE N SETTING...
reference() {
  local file=$1 size=$2 count=$3
  shift 3
  local args=()
  for s in "$@"; do args+=(--set "$s"); done
  rm -f "$work"/ref_*.raw
  if ! (cd "$work" && bounded "$fxhost" render --layer "in_$size.png" --depth 8 --fps 25 --frames "0-$((count - 1))" \
      "${args[@]}" --output "ref_####.raw" --quiet); then
    return 1
  fi
  : > "$file"
  for ((f = 0; f < count; ++f)); do
    "$frames" rgba "$(printf "$work/ref_%04d.raw" "$f")" "$work/frame.rgba" && cat "$work/frame.rgba" >> "$file"
  done
}

# melt's settings for SIZE frames, square pixels, 25 a second, in $work/profile (an incomplete
# profile can make melt spin for ever).
melt_profile() {
  local w=${1%x*} h=${1#*x}
  printf 'description=test\nframe_rate_num=25\nframe_rate_den=1\nwidth=%s\nheight=%s\nprogressive=1\n' "$w" "$h" \
    > "$work/profile"
  printf 'sample_aspect_num=1\nsample_aspect_den=1\ndisplay_aspect_num=%s\ndisplay_aspect_den=%s\ncolorspace=709\n' \
    "$w" "$h" >> "$work/profile"
}

# melt with $work/profile: melt_run FILE BYTES ARGUMENT... (standard error into FILE.err).
# melt 7.12's avformat consumer starts its writing thread before it marks itself running; a thread
# that looks first ends at once, and melt exits with status 0 and no frame. On a busy machine that
# happens to a third of the runs or more, whatever is rendered. Such a run (status 0, FILE not BYTES
# long) is made again, up to twelve times in all, and said so. A run stopped by the time limit is
# made again once; any other failure ends the case.
melt_run() {
  local file=$1 bytes=$2 attempt status timeouts=0
  shift 2
  for attempt in 1 2 3 4 5 6 7 8 9 10 11 12; do
    rm -f "$file"
    timeout -k 5 60 melt -profile "$work/profile" "$@" > "$file.err" 2>&1
    status=$?
    if [ "$status" -eq 0 ]; then
      [ "$(stat -c %s "$file" 2> /dev/null || echo 0)" -eq "$bytes" ] && return 0
    elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      timeouts=$((timeouts + 1))
      [ "$timeouts" -gt 1 ] && return "$status"
    else
      return "$status"
    fi
    [ "$attempt" -lt 12 ] && echo "note $(basename "$file"): melt ended with status $status and no whole frames; run again"
  done
  echo "note $(basename "$file"): melt gave no whole frames in 12 runs"
  return 1
}

# A picture file as a melt clip. melt's pixbuf producer reads a still picture once and keeps it; its
# avformat producer, read by several render threads at once, now and then fails on every frame, and
# melt puts white frames in their place. (Its qimage producer wants an X display.)
melt_picture() { echo "pixbuf:$1"; }

# The host's frames 0 .. N-1 of the filter (or, with MIXER=1, the mixer over gap_SIZE) as RGBA into
# FILE, the module's values from VALUES_TOOL: render FILE SIZE N SETTING... (extra host arguments in
# the array HOST_EXTRA, the consumer's in CONSUMER_EXTRA). Standard error goes to FILE.err. melt
# renders without dropping frames (real_time=-1: a late frame is waited for, not left out).
render() {
  local file=$1 size=$2 count=$3
  shift 3
  local w=${size%x*} h=${size#*x}
  local mixer=${MIXER:-0}
  rm -f "$file"
  case $host in
    ffmpeg)
      local params
      params=$("$values" --for ffmpeg "$@") || return 1
      bounded ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt rgba -s "$size" -r 25 \
        -stream_loop $((count - 1)) -i "$work/in_$size.rgba" -vf "frei0r=zelkra15puzzle:$params" \
        "${HOST_EXTRA[@]}" -f rawvideo -pix_fmt rgba "$file" 2> "$file.err"
      ;;
    melt)
      local props=()
      mapfile -t props < <("$values" --for melt "$@")
      melt_profile "$size"
      local graph=("$(melt_picture "$work/in_$size.png")" out=$((count - 1)))
      if [ "$mixer" = 1 ]; then
        graph+=(-track "$(melt_picture "$work/gap_$size.png")" out=$((count - 1)) -transition frei0r.zelkra15puzzle_gap a_track=0 b_track=1)
      else
        graph+=(-filter frei0r.zelkra15puzzle)
      fi
      melt_run "$file" $((w * h * 4 * count)) "${graph[@]}" "${props[@]}" "${HOST_EXTRA[@]}" \
        -consumer "avformat:$file" f=rawvideo pix_fmt=rgba terminate_on_pause=1 real_time=-1 "${CONSUMER_EXTRA[@]}"
      ;;
    gstreamer)
      local props=()
      mapfile -t props < <("$values" --for gstreamer "$@")
      local frame_bytes=$((w * h * 4))
      for ((f = 0; f < count; ++f)); do cat "$work/in_$size.rgba"; done > "$work/in_frames.rgba"
      local source=(filesrc "location=$work/in_frames.rgba" "blocksize=$frame_bytes" ! rawvideoparse "width=$w"
                    "height=$h" format=rgba framerate=25/1)
      if [ "$mixer" = 1 ]; then
        for ((f = 0; f < count; ++f)); do cat "$work/gap_$size.rgba"; done > "$work/gap_frames.rgba"
        bounded gst-launch-1.0 -q frei0r-mixer-zelkra15puzzle-gap name=mix "${props[@]}" ! filesink "location=$file" \
          "${source[@]}" ! mix.sink_0 \
          filesrc "location=$work/gap_frames.rgba" "blocksize=$frame_bytes" ! rawvideoparse "width=$w" "height=$h" \
          format=rgba framerate=25/1 ! mix.sink_1 > "$file.err" 2>&1
      else
        bounded gst-launch-1.0 -q "${source[@]}" ! frei0r-filter-zelkra15puzzle "${props[@]}" \
          ! filesink "location=$file" > "$file.err" 2>&1
      fi
      ;;
  esac
}

HOST_EXTRA=()
CONSUMER_EXTRA=()

# One case: its frames from the host equal fxhost's. check NAME SIZE N SETTINGS... [-- FXHOST SETTINGS...]
# (fxhost takes the same settings unless others follow --; the module's gap file is gap_SIZE.png).
check() {
  local name=$1 size=$2 count=$3
  shift 3
  local module_settings=() fxhost_settings=() target=module_settings
  for s in "$@"; do
    if [ "$s" = -- ]; then target=fxhost_settings; continue; fi
    eval "$target+=(\"\$s\")"
  done
  [ ${#fxhost_settings[@]} -eq 0 ] && fxhost_settings=("${module_settings[@]}")
  input "$size"
  render "$work/$name.out" "$size" "$count" "${module_settings[@]}"
  local status=$?
  if [ "$status" -ne 0 ]; then
    fail "$name" "$host failed (exit status $status): $(tail -c 600 "$work/$name.out.err" 2> /dev/null)"
    return
  fi
  if ! reference "$work/$name.ref" "$size" "$count" "${fxhost_settings[@]}"; then
    fail "$name" "fxhost failed"
    return
  fi
  if cmp -s "$work/$name.out" "$work/$name.ref"; then
    echo "ok   $name"
  else
    fail "$name" "$host's frames differ from fxhost's ($(cmp "$work/$name.out" "$work/$name.ref" 2>&1 | head -1))"
  fi
}

# FFmpeg 5.1 shears frames whose width is not a multiple of 16; the other hosts take odd sizes.
if [ "$host" = ffmpeg ]; then size=96x40 odd=$size; else size=96x40 odd=77x41; fi
gap() { echo "Missing Tile Layer=$work/gap_$1.png"; }
input "$size"
input "$odd"

# The table of settings: one frame each.
check default "$size" 1
check halfway "$size" 1 Time=2.5 Row=2 Column=2
check negative_time "$odd" 1 Time=-7.25 Seed=12 Return=on "Missing Tile=37.5"
check gap_in_front "$size" 1 Time=3.5 "$(gap "$size")"
check gap_behind_fit "$odd" 1 Time=4.75 "$(gap "$odd")" Position=Behind Fit=on "Missing Tile=0"
"$frames" jpeg 61 37 3 "$work/gap.jpg"
check gap_jpeg "$size" 1 Time=5.5 Row=4 "Missing Tile Layer=$work/gap.jpg"
check large_grid "$size" 1 Row=5000 Column=5000 Time=1234.5
check long_walk "$odd" 1 Time=99999.999 Row=7 Column=9 Seed=10000 Return=on
# melt does not keep frames of a few pixels as they are (its hostile cases run one).
if [ "$host" = gstreamer ]; then
  input 1x1
  check one_pixel 1x1 1 Time=3.5
fi

# Steps Per Second: the puzzle plays by itself from the host's clock (25 frames a second: 0.04 s,
# or 40 ms for FFmpeg, a frame), 12.5 steps a second from Time 1.5.
check steps_per_second "$size" 4 Time=1.5 "Steps Per Second=12.5" -- "Time=1.5@0,2@1,2.5@2,3@3"

# A gap picture file the module cannot read: the frame renders without it, with one warning.
printf 'not a picture' > "$work/bad.png"
check unreadable_gap_file "$size" 3 Time=2.5 "Missing Tile Layer=$work/bad.png" -- Time=2.5
warnings=$(grep -c 'zelkra15puzzle: gap image' "$work/unreadable_gap_file.out.err" 2> /dev/null)
[ "$warnings" = 1 ] || fail unreadable_gap_file_warning "$warnings warnings on standard error, not 1"

# Keys of Time at every frame for fxhost: keys NAME FIRST_TIME STEP COUNT
every_frame() {
  local keys="" f
  for ((f = 0; f < $3; ++f)); do keys+="${keys:+,}$(awk -v t="$1" -v s="$2" -v f="$f" 'BEGIN { printf "%.6f", t + s * f }')@$f"; done
  echo "Time=$keys"
}

if [ "$host" = melt ]; then
  # Keyframed Time: v from 0.000025 (Time 2.5) at frame 0 to 0.000055 (5.5) at frame 3, linear;
  # snapped to the 1e-6 grid, frames 1 and 2 are exactly Time 3.5 and 4.5.
  HOST_EXTRA=("0=0=0.000025;3=0.000055")
  check keyframed_time "$size" 4 Row=3 Column=3 -- Row=3 Column=3 "$(every_frame 2.5 1 4)"
  HOST_EXTRA=()
  # Several render threads at once (one instance each) give the frames of one.
  CONSUMER_EXTRA=(real_time=-2)
  check two_threads "$size" 8 Time=0 "Steps Per Second=25" Row=4 Column=5 -- Row=4 Column=5 "$(every_frame 0 1 8)"
  CONSUMER_EXTRA=()
fi

if [ "$host" != ffmpeg ]; then
  # The mixer: the second input is the gap picture.
  MIXER=1 check mixer_in_front "$size" 2 Time=3.5 -- Time=3.5 "$(gap "$size")"
  MIXER=1 check mixer_behind_fit "$odd" 1 Time=6.25 Position=Behind Fit=on "Missing Tile=50" -- \
    Time=6.25 Position=Behind Fit=on "Missing Tile=50" "$(gap "$odd")"
fi

# Hostile values: NaN, infinities (FFmpeg refuses "inf" itself), huge and negative numbers (GStreamer takes only [0, 1]: its
# extremes), on odd and one-pixel frames. The host must finish with whole frames.
hostile() {
  local name=$1 size=$2
  shift 2
  input "$size"
  local w=${size%x*} h=${size#*x}
  local file=$work/$name.out
  case $host in
    ffmpeg)
      bounded ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt rgba -s "$size" -r 25 -stream_loop 2 \
        -i "$work/in_$size.rgba" -vf "frei0r=zelkra15puzzle:$1" -f rawvideo -pix_fmt rgba "$file" 2> "$file.err"
      ;;
    melt)
      melt_profile "$size"
      melt_run "$file" $((w * h * 4 * 3)) "$(melt_picture "$work/in_$size.png")" out=2 -filter frei0r.zelkra15puzzle "$@" \
        -consumer "avformat:$file" f=rawvideo pix_fmt=rgba terminate_on_pause=1 real_time=-1
      ;;
    gstreamer)
      for ((f = 0; f < 3; ++f)); do cat "$work/in_$size.rgba"; done > "$work/in_frames.rgba"
      bounded gst-launch-1.0 -q filesrc "location=$work/in_frames.rgba" "blocksize=$((w * h * 4))" ! rawvideoparse \
        "width=$w" "height=$h" format=rgba framerate=25/1 ! frei0r-filter-zelkra15puzzle "$@" \
        ! filesink "location=$file" > "$file.err" 2>&1
      ;;
  esac
  local status=$? bytes
  bytes=$(stat -c %s "$file" 2> /dev/null || echo 0)
  if [ "$status" -ne 0 ] || [ "$bytes" -ne $((w * h * 4 * 3)) ]; then
    fail "$name" "exit status $status, $bytes bytes: $(tail -c 400 "$file.err" 2> /dev/null)"
  else
    echo "ok   $name"
  fi
}
case $host in
  ffmpeg)
    hostile hostile_nan_inf 48x17 "nan|-1e308||y|y|1e308|-1e308|y|nan|1e308|y"
    hostile hostile_huge 16x1 "1e300|-1e300|$work/bad.png|n|n|nan|1e308|n|-5|-1e-300|n"
    ;;
  melt)
    hostile hostile_nan_inf 47x17 0=nan 1=-inf 3=1 4=1 5=1e308 6=-1e308 8=nan 9=inf
    hostile hostile_huge 1x1 0=1e300 1=1e300 2="$work/bad.png" 5=nan 6=inf 8=-5 9=-1e300
    ;;
  gstreamer)
    hostile hostile_extremes 47x17 time=0 missing-tile=0 row=1 column=1 seed=1 steps-per-second=1
    hostile hostile_one_pixel 1x1 time=1 missing-tile=1 row=0 column=0 seed=0 steps-per-second=1 gap-behind=true
    ;;
esac

if [ "$host" = melt ]; then
  # A gap track of another size than the frame: melt scales it to the frame; whole frames come out.
  melt_profile "$size"
  if melt_run "$work/mixer_other_size.out" $((${size%x*} * ${size#*x} * 4 * 2)) "$(melt_picture "$work/in_$size.png")" out=1 \
    -track "$(melt_picture "$work/gap_$odd.png")" out=1 -transition frei0r.zelkra15puzzle_gap a_track=0 b_track=1 0=0.000025 \
    -consumer "avformat:$work/mixer_other_size.out" f=rawvideo pix_fmt=rgba terminate_on_pause=1 real_time=-1; then
    echo "ok   mixer_other_size"
  else
    fail mixer_other_size "melt did not give whole frames: $(tail -c 400 "$work/mixer_other_size.out.err")"
  fi
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "$host: ${#failed[@]} failed: ${failed[*]}"
  exit 1
fi
echo "$host: all cases passed"
