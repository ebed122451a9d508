#!/usr/bin/env bash
# scripts/slurm_render.sh without a cluster:
#   1. Where Slurm is not installed, and for arguments it cannot take (a task count past any array, a
#      frame option without its list): its own one-line message and exit 2 before it writes anything (no
#      reports folder, no batch scripts), not bash's "command not found" or an overflow afterwards.
#   2. With a stand-in sbatch that only records: the merge job is given the shot's frames when the
#      render's options name them, and otherwise none (the tasks' reports record the list fxhost
#      derives), never a list of its own such as frame 0.
#   slurm_render_test.sh FXHOST SLURM_RENDER_SH
set -u
fxhost=$1 script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}
# A PATH with the few tools the script uses and no sbatch.
mkdir "$work/bin"
for tool in dirname realpath sed mkdir; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
cd "$work"

# Each case: the message's beginning, then the script's arguments.
refused() {
  local expected=$1
  shift
  PATH="$work/bin" /bin/bash "$script" --reports "$work/reports" --fxhost "$fxhost" "$@" 2>"$work/err"
  local status=$?
  cat "$work/err"
  [ "$status" -eq 2 ] || fail "$*: exit status $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$*: not one line"
  grep -q "^slurm_render: $expected" "$work/err" || fail "$*: no message \"$expected\""
  [ ! -e "$work/reports" ] || fail "$*: the reports folder was made"
}
refused 'sbatch (Slurm) is not found' --tasks 2 -- --frames 0-3 --output "$work/f_####.raw"
refused '--tasks "99999999999999999999" is not a number' --tasks 99999999999999999999 -- --output null
refused '--tasks "1000001" is not a number' --tasks 1000001 -- --output null
refused '--frames needs a frame list' -- --output null --frames
refused '--frames needs a frame list' -- --frames --output null
refused '--frame needs a frame list' -- --output null --frame=

# A stand-in sbatch: prints a job id, runs nothing.
cat >"$work/bin/sbatch" <<'SBATCH'
#!/bin/bash
echo 4711
SBATCH
chmod +x "$work/bin/sbatch"
merge_line() {
  rm -rf "$work/reports"
  PATH="$work/bin" /bin/bash "$script" --reports "$work/reports" --fxhost "$fxhost" -- "$@" >"$work/out" 2>"$work/err" ||
    fail "$*: $(cat "$work/err")"
  grep 'report merge' "$work/reports/merge.sbatch"
}
merge_line --frames -5--1 --output "$work/f_####.raw" | grep -q -- "--frames -5--1 " ||
  fail "the merge is not given the frames named"
merge_line --layer "$work/plate_####.png" --output "$work/f_####.raw" | grep -q -- "--frames" &&
  fail "the merge is given frames the render's options do not name"
echo "ok"
