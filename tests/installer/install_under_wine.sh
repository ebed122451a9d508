#!/bin/sh
# Runs the Windows installer under Wine, silently, in a fresh 64-bit prefix whose registry names
# made-up After Effects versions: CC 2023 and 2024 (64-bit view, one common folder, once written with
# a trailing backslash), CS5 (64-bit view) and CS4 (32-bit view). Requires, in turn:
#   - an unknown option, or a folder that cannot be made (a file in the way), fails the install with
#     nothing changed;
#   - the install puts byte-identical copies of the right file into each distinct folder, each in
#     its subfolder Zelkra15puzzle, and nowhere else, and registers the uninstaller;
#   - with an installed file held open (as by a running application) a second install fails with
#     nothing changed;
#   - installing over an older install replaces its files and takes away a copy whose After Effects
#     is gone;
#   - the registered quiet uninstall leaves every folder as it was before the first install;
#   - with no After Effects in the registry the 64-bit file goes into the common folder, whose
#     folders the uninstaller takes away again;
#   - /PLUGINS32= puts the 32-bit file into that folder alone, and /D= the uninstaller into its
#     folder, however the shell quotes them.
#   install_under_wine.sh INSTALLER PLUGIN64 PLUGIN32 HOLD_FILE_EXE WORK_DIR
# INSTALLER is "-" when makensis is missing. Exit status 0: all as required; 77: skipped (no installer,
# or Wine cannot run 64-bit and 32-bit programs here); else failed.
set -u
installer=$1 plugin64=$2 plugin32=$3 hold_file=$4 work=$5
wine="$(dirname "$0")/../windows/run_under_wine.sh"

fail() {
  echo "FAILED: $*"
  exit 1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}

[ "$installer" != - ] || skip "makensis (Debian package nsis) is missing, so there is no installer to test"
for file in "$installer" "$plugin64" "$plugin32" "$hold_file"; do
  [ -f "$file" ] || fail "$file is missing"
done

rm -rf "$work"
mkdir -p "$work/hold" || fail "cannot make $work"
export ZELKRA_WINEPREFIX="$work/prefix" WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and a fresh prefix would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  rm -f "$work/hold/hold"
  wineserver -k 2>/dev/null
  rm -rf "$work/prefix"
}
trap cleanup EXIT

"$wine" 64 wineboot -i >"$work/wineboot.txt" 2>&1
status=$?
[ $status -eq 77 ] && { cat "$work/wineboot.txt"; exit 77; }
[ $status -eq 0 ] || { cat "$work/wineboot.txt"; fail "making the Wine prefix exited with $status"; }
"$wine" 32 cmd /c exit 0 >"$work/probe.txt" 2>&1 || { cat "$work/probe.txt"; skip "Wine cannot run 32-bit programs here"; }

drive_c="$work/prefix/drive_c"
ae_key='HKLM\SOFTWARE\Adobe\After Effects'
uninstall_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Zelkra15puzzle'
cc='Program Files/Adobe/Common/Plug-ins/7.0/MediaCore'
cs5='Program Files/Adobe/Common/Plug-ins/CS5/MediaCore'
cs4='Program Files (x86)/Adobe/Adobe After Effects CS4/Support Files/Plug-ins'

# reg VIEW ARGS...: Windows' reg in the registry's 32-bit or 64-bit view, with its exit status.
reg() {
  view=$1
  shift
  "$wine" 64 reg "$@" "/reg:$view" >"$work/reg.txt" 2>&1
  reg_status=$?
  tr -d '\r' <"$work/reg.txt"
  return $reg_status
}
windows_path() {
  printf 'C:\\%s' "$1" | tr / '\\'
}
# A path outside the prefix, as Windows programs see it: the Unix root is drive Z:.
unix_to_windows() {
  printf 'Z:%s' "$1" | tr / '\\'
}
# Every folder and file outside Windows' own folders, each file with its checksum.
snapshot() {
  (cd "$drive_c" && find . \( -path ./windows -o -path ./users -o -path ./ProgramData \) -prune -o -print |
    LC_ALL=C sort | while IFS= read -r path; do
      if [ -f "$path" ]; then echo "$path $(cksum <"$path")"; else echo "$path"; fi
    done)
}
# Every copy of either plug-in anywhere on the drive, one a line.
copies() {
  (cd "$drive_c" && find . -name 'Zelkra15puzzle*.aex' | LC_ALL=C sort)
}
install() {
  "$wine" 32 "$installer" "$@" >>"$work/installer.txt" 2>&1
}
expect_copies() {  # EXPECTED_LIST CASE
  copies >"$work/copies.txt"
  printf "%s" "$1" | LC_ALL=C sort | diff - "$work/copies.txt" || fail "$2: the copies differ from the expected ones"
}
expect_same_file() {  # BUILT INSTALLED CASE
  cmp -s "$1" "$drive_c/$2" || fail "$3: $2 is not byte for byte $1"
}
registered() {
  reg 32 query "$uninstall_key" >"$work/record.txt" && grep -q QuietUninstallString "$work/record.txt"
}
# Runs the quiet uninstall that the installer registered and waits for it (it runs from a copy).
uninstall() {
  command=$(reg 32 query "$uninstall_key" /v QuietUninstallString | sed -n 's/.*REG_SZ *//p')
  program=$(printf '%s' "$command" | sed -n 's/^"\([^"]*\)" \/S$/\1/p')
  [ -n "$program" ] || fail "$1: the quiet uninstall command is \"$command\""
  "$wine" 32 "$program" /S >>"$work/installer.txt" 2>&1 || fail "$1: the uninstaller exited with $?"
  timeout 120 wineserver -w || fail "$1: the uninstaller did not end"
}

# The made-up After Effects and their folders, with another vendor's plug-in in one of them.
for folder in "$cc" "$cs5" "$cs4"; do
  mkdir -p "$drive_c/$folder" || fail "cannot make $folder"
done
echo "another vendor's plug-in" >"$drive_c/$cc/Other.aex"
reg 64 add "$ae_key\\23.0" /v CommonPluginInstallPath /d "$(windows_path "$cc")" /f >/dev/null &&
  reg 64 add "$ae_key\\24.0" /v CommonPluginInstallPath /d "$(windows_path "$cc")\\" /f >/dev/null &&
  reg 64 add "$ae_key\\10.0" /v CommonPluginInstallPath /d "$(windows_path "$cs5")" /f >/dev/null &&
  reg 32 add "$ae_key\\9.0" /v PluginInstallPath /d "$(windows_path "$cs4")" /f >/dev/null ||
  fail "cannot write the registry"
snapshot >"$work/before.txt"

case_name="an unknown option"
install /S '/PLUGIN64=C:\Typo'
status=$?
[ $status -eq 2 ] || fail "$case_name: the installer exited with $status, not 2"
snapshot | diff "$work/before.txt" - || fail "$case_name: the install changed the folders above"
echo "$case_name: exit code 2, nothing changed"

case_name="a folder that cannot be made"
echo "in the way" >"$drive_c/$cs5/Zelkra15puzzle"
snapshot >"$work/blocked.txt"
install /S
status=$?
[ $status -eq 2 ] || fail "$case_name: the installer exited with $status, not 2"
snapshot | diff "$work/blocked.txt" - || fail "$case_name: the install changed the folders above"
registered && fail "$case_name: an uninstaller is registered"
rm "$drive_c/$cs5/Zelkra15puzzle"
echo "$case_name: exit code 2, nothing changed"

case_name="install"
install /S || fail "$case_name: the installer exited with $?"
expect_copies "./$cc/Zelkra15puzzle/Zelkra15puzzle_CS5.aex
./$cs5/Zelkra15puzzle/Zelkra15puzzle_CS5.aex
./$cs4/Zelkra15puzzle/Zelkra15puzzle.aex
" "$case_name"
expect_same_file "$plugin64" "$cc/Zelkra15puzzle/Zelkra15puzzle_CS5.aex" "$case_name"
expect_same_file "$plugin64" "$cs5/Zelkra15puzzle/Zelkra15puzzle_CS5.aex" "$case_name"
expect_same_file "$plugin32" "$cs4/Zelkra15puzzle/Zelkra15puzzle.aex" "$case_name"
registered || fail "$case_name: no uninstaller is registered"
echo "$case_name: byte-identical copies in the CC, CS5 and CS4 folders, uninstaller registered"

case_name="a file in use"
# An older install: one copy differs from this version's.
echo "older" >>"$drive_c/$cc/Zelkra15puzzle/Zelkra15puzzle_CS5.aex"
cp "$hold_file" "$work/hold/hold_file.exe" && touch "$work/hold/hold" || fail "cannot set up $work/hold"
"$wine" 32 "$work/hold/hold_file.exe" "$(windows_path "$cs5")\\Zelkra15puzzle\\Zelkra15puzzle_CS5.aex" \
  >"$work/hold/output.txt" 2>&1 &
holder=$!
tries=0
until [ -f "$work/hold/ready" ]; do
  tries=$((tries + 1))
  [ $tries -le 300 ] && kill -0 $holder 2>/dev/null || fail "$case_name: the file was not held"
  sleep 0.1
done
snapshot >"$work/held.txt"
install /S
status=$?
rm "$work/hold/hold"
wait $holder
[ $status -eq 2 ] || fail "$case_name: the installer exited with $status, not 2"
snapshot | diff "$work/held.txt" - || fail "$case_name: the install changed the folders above"
echo "$case_name: exit code 2, nothing changed"

case_name="over an older install"
reg 64 delete "$ae_key\\10.0" /f >/dev/null || fail "cannot write the registry"
install /S || fail "$case_name: the installer exited with $?"
expect_copies "./$cc/Zelkra15puzzle/Zelkra15puzzle_CS5.aex
./$cs4/Zelkra15puzzle/Zelkra15puzzle.aex
" "$case_name"
expect_same_file "$plugin64" "$cc/Zelkra15puzzle/Zelkra15puzzle_CS5.aex" "$case_name"
[ -e "$drive_c/$cs5/Zelkra15puzzle" ] && fail "$case_name: the CS5 copy's folder stayed"
echo "$case_name: the older copy replaced, the copy of the removed CS5 taken away"

case_name="uninstall"
uninstall "$case_name"
snapshot | diff "$work/before.txt" - || fail "$case_name: the folders are not as they were before the install"
registered && fail "$case_name: the uninstaller is still registered"
echo "$case_name: every folder as before the install, the record gone"

case_name="no After Effects"
reg 64 delete 'HKLM\SOFTWARE\Adobe' /f >/dev/null && reg 32 delete 'HKLM\SOFTWARE\Adobe' /f >/dev/null &&
  rm -rf "$drive_c/Program Files/Adobe" "$drive_c/Program Files (x86)/Adobe" || fail "cannot remove the made-up After Effects"
snapshot >"$work/before.txt"
install /S || fail "$case_name: the installer exited with $?"
expect_copies "./$cc/Zelkra15puzzle/Zelkra15puzzle_CS5.aex
" "$case_name"
expect_same_file "$plugin64" "$cc/Zelkra15puzzle/Zelkra15puzzle_CS5.aex" "$case_name"
uninstall "$case_name"
snapshot | diff "$work/before.txt" - || fail "$case_name: the uninstall left something behind"
echo "$case_name: the 64-bit file in the common folder; the uninstall took the folders it made away"

# Both ways a Windows shell passes a folder with a space: the whole word quoted (as Wine and PowerShell
# pass an argument), or the value alone (as typed into cmd; /D= goes unquoted, last).
printf '"%s" /S /PLUGINS32="C:\\Chosen folder" /D=C:\\Zelkra prog\r\nexit %%ERRORLEVEL%%\r\n' "$(unix_to_windows "$installer")" \
  >"$work/choose.bat" || fail "cannot write $work/choose.bat"
for form in "whole word quoted" "value quoted"; do
  case_name="/PLUGINS32=, $form"
  if [ "$form" = "whole word quoted" ]; then
    install /S '/PLUGINS32=C:\Chosen folder' '/D=C:\Zelkra prog'
  else
    "$wine" 32 cmd /c "$(unix_to_windows "$work/choose.bat")" >>"$work/installer.txt" 2>&1
  fi || fail "$case_name: the installer exited with $?"
  expect_copies "./Chosen folder/Zelkra15puzzle/Zelkra15puzzle.aex
" "$case_name"
  [ -f "$drive_c/Zelkra prog/uninstall.exe" ] || fail "$case_name: the uninstaller is not in the folder of /D="
  uninstall "$case_name"
  snapshot | diff "$work/before.txt" - || fail "$case_name: the uninstall left something behind"
  echo "$case_name: the 32-bit file in that folder alone, the uninstaller in that of /D="
done
echo "the installer puts the files where they belong and the uninstaller takes them away"
