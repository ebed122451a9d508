#!/usr/bin/env bash
# scripts/slurm_render.sh where Slurm is not installed: its own one-line message and exit 2 before it
# writes anything (no reports folder, no batch scripts), not bash's "command not found" afterwards.
#   slurm_render_test.sh FXHOST SLURM_RENDER_SH
set -u
fxhost=$1 script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A PATH with the few tools the script uses and no sbatch.
mkdir "$work/bin"
for tool in dirname realpath sed mkdir; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
cd "$work"
PATH="$work/bin" /bin/bash "$script" --tasks 2 --reports "$work/reports" --fxhost "$fxhost" -- \
  --frames 0-3 --output "$work/f_####.raw" 2>"$work/err"
status=$?
cat "$work/err"
fail() {
  echo "FAILED: $*"
  exit 1
}
[ "$status" -eq 2 ] || fail "exit status $status, not 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line"
grep -q '^slurm_render: sbatch (Slurm) is not found' "$work/err" || fail "no message naming sbatch"
[ ! -e "$work/reports" ] || fail "the reports folder was made"
echo "ok"
