#!/usr/bin/env bash
# The effect in the real editors, as a user gets it from the Debian package:
#   scripts/check_in_editors.sh [--install-editors] [BUILD_DIR]
# With the package installed (apt install ./zelkra15puzzle_*.deb; BUILD_DIR, default build, gives the
# test picture tool), it checks that
#   - FFmpeg, melt and GStreamer find the installed modules with no FREI0R_PATH;
#   - Kdenlive starts under Xvfb with the installed files and shows its main window, and Shotcut opens
#     a project holding the effect without an error about it (a screenshot of each is kept in the work
#     folder the script names, for a person to look at: the Shotcut one shows the 3 x 4 grid);
#   - a project as Kdenlive saves it and one as Shotcut saves it (the effect's defaults, then Time
#     keyframed from 0 at frame 0 to 10 at frame 4) render through melt, the engine of both, the
#     frames fxhost renders for the same settings, byte for byte.
# --install-editors first installs Kdenlive, Shotcut, Xvfb, xdotool and ImageMagick with apt-get.
# Exit 0 when every check passed, 1 naming each failed one, 77 (skipped) when the editors, Xvfb or
# the package are absent.
set -uo pipefail

if [ "${1:-}" = --install-editors ]; then
  shift
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    kdenlive shotcut xvfb xdotool imagemagick dbus melt || exit 1
fi
build=${1:-build}
frames_tool=$build/bin/frei0r_test_frames

for program in kdenlive shotcut melt Xvfb xdotool import dbus-run-session fxhost; do
  if ! command -v "$program" > /dev/null; then
    echo "skipped: $program is not installed (--install-editors installs the editors; the package fxhost)"
    exit 77
  fi
done
for file in /usr/lib/frei0r-1/zelkra15puzzle.so /usr/share/kdenlive/effects/frei0r_zelkra15puzzle.xml \
  /usr/share/shotcut/qml/filters/zelkra15puzzle/meta.qml; do
  if [ ! -f "$file" ]; then
    echo "skipped: $file is missing: install the package (cd $build && cpack -G DEB && apt install ./zelkra15puzzle_*.deb)"
    exit 77
  fi
done
[ -x "$frames_tool" ] || { echo "$frames_tool is missing: build first" >&2; exit 2; }

work=$(mktemp -d /tmp/zelkra-editors.XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  # Keep the screenshots; the rest goes.
  find "$work" -mindepth 1 -not -name '*.png' -delete 2> /dev/null
  rmdir "$work" 2> /dev/null || echo "screenshots in $work"
}
trap cleanup EXIT
unset FREI0R_PATH MLT_DATA MLT_REPOSITORY
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime GST_REGISTRY=$work/gst-registry.bin
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failed=()
fail() {
  echo "FAIL $1: $2"
  failed+=("$1")
}
ok() { echo "ok   $1"; }

# ---- the installed modules, found by each program by itself ----
# (Each list is read whole first: grep -q stopping early would end the program by SIGPIPE.)
if grep -q '^title: Sliding-Tile Puzzle' <<< "$(melt -query filter=frei0r.zelkra15puzzle 2> /dev/null)"; then
  ok melt_finds_the_filter
else
  fail melt_finds_the_filter "melt -query has no description of frei0r.zelkra15puzzle"
fi
if command -v gst-inspect-1.0 > /dev/null; then
  if grep -q negative-time <<< "$(gst-inspect-1.0 frei0r-filter-zelkra15puzzle 2> /dev/null)"; then
    ok gstreamer_finds_the_filter
  else
    fail gstreamer_finds_the_filter "gst-inspect-1.0 does not list frei0r-filter-zelkra15puzzle"
  fi
fi
if command -v ffmpeg > /dev/null; then
  if timeout 60 ffmpeg -nostdin -v error -f lavfi -i color=red:s=64x32:d=0.04 \
    -vf "format=rgba,frei0r=zelkra15puzzle:0.000025" -f rawvideo -y "$work/ffmpeg.rgba" \
    && [ "$(stat -c %s "$work/ffmpeg.rgba")" -eq $((64 * 32 * 4)) ]; then
    ok ffmpeg_finds_the_filter
  else
    fail ffmpeg_finds_the_filter "ffmpeg could not run frei0r=zelkra15puzzle"
  fi
fi

# ---- the projects, as each editor saves them ----
size=192x108 w=192 h=108 count=5
"$frames_tool" picture $w $h 5 "$work/in.png" "$work/in.rgba" || exit 1
# Time keyframed 0 at frame 0 and 10 at frame 4 (0.16 s at 25 frames a second), as both editors
# write keyframes: clock times and stored values (Time 10 is 10 / 100000).
time_keys="00:00:00.000=0;00:00:00.160=0.0001"
profile="<profile description=\"check\" width=\"$w\" height=\"$h\" progressive=\"1\" sample_aspect_num=\"1\"
  sample_aspect_den=\"1\" display_aspect_num=\"$w\" display_aspect_den=\"$h\" frame_rate_num=\"25\"
  frame_rate_den=\"1\" colorspace=\"709\"/>"
# The effect's defaults as each editor applies them (Kdenlive: the description's defaults; Shotcut:
# its panel's), each property as the editor names it.
defaults='<property name="1">1</property>
    <property name="3">0</property>
    <property name="4">0</property>
    <property name="5">0.000375</property>
    <property name="6">0.0005</property>
    <property name="7">0</property>
    <property name="8">0</property>
    <property name="9">0</property>
    <property name="10">0</property>
    <property name="11">0</property>'
cat > "$work/kdenlive.mlt" << EOF
<?xml version="1.0" encoding="utf-8"?>
<mlt LC_NUMERIC="C" producer="main_bin" version="7.12.0" root="$work">
  $profile
  <producer id="producer0" in="0" out="$((count - 1))">
    <property name="resource">$work/in.png</property>
    <property name="mlt_service">pixbuf</property>
    <property name="kdenlive:id">2</property>
  </producer>
  <playlist id="main_bin">
    <property name="kdenlive:docproperties.version">1.1</property>
    <property name="kdenlive:docproperties.kdenliveversion">22.12.3</property>
    <property name="kdenlive:docproperties.profile">check</property>
    <property name="xml_retain">1</property>
    <entry producer="producer0" in="0" out="$((count - 1))"/>
  </playlist>
  <playlist id="playlist0">
    <entry producer="producer0" in="0" out="$((count - 1))">
      <filter id="filter0">
        <property name="mlt_service">frei0r.zelkra15puzzle</property>
        <property name="kdenlive_id">frei0r.zelkra15puzzle</property>
        <property name="0">$time_keys</property>
        <property name="2"></property>
        $defaults
        <property name="kdenlive:collapsed">0</property>
      </filter>
    </entry>
  </playlist>
  <tractor id="tractor0" in="0" out="$((count - 1))">
    <property name="kdenlive:projectTractor">1</property>
    <track producer="playlist0"/>
  </tractor>
</mlt>
EOF
cat > "$work/shotcut.mlt" << EOF
<?xml version="1.0" standalone="no"?>
<mlt LC_NUMERIC="C" version="7.12.0" title="Shotcut version 22.12.21" producer="main_bin">
  $profile
  <producer id="producer0" in="00:00:00.000" out="00:00:00.160">
    <property name="resource">$work/in.png</property>
    <property name="mlt_service">pixbuf</property>
    <property name="shotcut:caption">in.png</property>
  </producer>
  <playlist id="playlist0">
    <property name="shotcut:video">1</property>
    <property name="shotcut:name">V1</property>
    <entry producer="producer0" in="00:00:00.000" out="00:00:00.160">
      <filter id="filter0">
        <property name="mlt_service">frei0r.zelkra15puzzle</property>
        <property name="shotcut:filter">zelkra15puzzle</property>
        <property name="0">$time_keys</property>
        <property name="2"></property>
        $defaults
      </filter>
    </entry>
  </playlist>
  <tractor id="tractor0" in="00:00:00.000" out="00:00:00.160">
    <property name="shotcut">1</property>
    <track producer="playlist0"/>
  </tractor>
</mlt>
EOF

# fxhost's frames for the same settings: Time 0, 2.5, 5, 7.5 and 10, the plug-in's defaults.
if (cd "$work" && timeout 120 fxhost render --layer in.png --depth 8 --fps 25 --frames 0-$((count - 1)) \
  --set "Time=0@0,10@4" --output "ref_####.raw" --quiet); then
  : > "$work/reference.rgba"
  for ((f = 0; f < count; ++f)); do
    "$frames_tool" rgba "$(printf "$work/ref_%04d.raw" "$f")" "$work/frame.rgba" && cat "$work/frame.rgba" >> "$work/reference.rgba"
  done
else
  fail fxhost_reference "fxhost could not render the reference frames"
fi

# melt renders PROJECT into FILE; melt 7.12 now and then ends at once with status 0 and no frame
# (see tests/frei0r/host_tests.sh): such a run is made again, up to twelve times.
render() {
  local project=$1 file=$2 attempt
  for attempt in $(seq 12); do
    rm -f "$file"
    timeout -k 5 120 melt "$project" -consumer "avformat:$file" f=rawvideo pix_fmt=rgba real_time=-1 \
      terminate_on_pause=1 > "$file.err" 2>&1 || return 1
    [ "$(stat -c %s "$file" 2> /dev/null || echo 0)" -eq $((w * h * 4 * count)) ] && return 0
  done
  return 1
}
for editor in kdenlive shotcut; do
  if ! render "$work/$editor.mlt" "$work/$editor.rgba"; then
    fail "${editor}_project_renders" "melt failed: $(tail -c 300 "$work/$editor.rgba.err")"
  elif cmp -s "$work/$editor.rgba" "$work/reference.rgba"; then
    ok "${editor}_project_renders_fxhosts_frames"
  else
    fail "${editor}_project_renders_fxhosts_frames" "$(cmp "$work/$editor.rgba" "$work/reference.rgba" 2>&1 | head -1)"
  fi
done

# ---- the editors themselves, under Xvfb ----
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
sleep 2
export DISPLAY=$display
# start_editor NAME TITLE COMMAND...: runs it for up to 90 s, waits for its main window (a title
# starting with TITLE: not the splash screen nor a dialog), keeps a screenshot, then ends it.
# Its output goes to $work/NAME.log.
start_editor() {
  local name=$1 title=$2
  shift 2
  # In a session of its own: everything it starts (D-Bus, the editor) ends with it.
  setsid timeout -k 5 90 dbus-run-session "$@" > "$work/$name.log" 2>&1 &
  local pid=$! waited
  for waited in $(seq 60); do
    xdotool search --name "$title" > /dev/null 2>&1 && break
    # Kdenlive restarts itself on its first start in a new home and then asks whether it crashed:
    # it goes on (Continue, Alt+O).
    local question
    question=$(xdotool search --name '^Question' 2> /dev/null | head -1)
    [ -n "$question" ] && xdotool key --window "$question" alt+o
    sleep 1
  done
  sleep 10  # the project and its effects load after the window shows
  [ -n "${AFTER_WINDOW:-}" ] && $AFTER_WINDOW
  import -window root "$work/$name.png" > /dev/null 2>&1
  local shown=0
  xdotool search --name "$title" > /dev/null 2>&1 && shown=1
  kill -- -"$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  [ "$shown" = 1 ]
}
# (Kdenlive opens only projects it has written itself: the one above is rendered, not opened.)
# Kdenlive's Effects tab, searched for the effect (where a fresh Kdenlive puts them on a 1600 x 1000
# screen): the screenshot shows "Sliding-Tile Puzzle" under Misc.
search_effects() {
  xdotool mousemove 195 466 click 1 && sleep 1 && xdotool mousemove 200 76 click 1 \
    && xdotool type --delay 30 Sliding && sleep 2
}
if AFTER_WINDOW=search_effects start_editor kdenlive '^Untitled' kdenlive; then
  if grep -qi 'zelkra15puzzle' "$work/kdenlive.log"; then
    fail kdenlive_starts "Kdenlive said: $(grep -i zelkra15puzzle "$work/kdenlive.log" | head -2)"
  else
    ok kdenlive_starts
  fi
else
  fail kdenlive_starts "no Kdenlive main window in 60 s: $(tail -c 300 "$work/kdenlive.log")"
fi
if start_editor shotcut '^shotcut.mlt' shotcut --noupgrade "$work/shotcut.mlt"; then
  if grep -i 'zelkra15puzzle' "$work/shotcut.log" | grep -qiE 'error|warning|unavailable'; then
    fail shotcut_loads_the_filter "Shotcut said: $(grep -i zelkra15puzzle "$work/shotcut.log" | head -2)"
  else
    ok shotcut_loads_the_filter
  fi
else
  fail shotcut_loads_the_filter "no Shotcut window in 60 s: $(tail -c 300 "$work/shotcut.log")"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "${#failed[@]} failed: ${failed[*]}"
  exit 1
fi
echo "all checks passed"
