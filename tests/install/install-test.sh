#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere (a relative
# bin/kelvo link must survive that), and checks what a user of the installed program gets:
# the layout, the sample bank's catalogue, the program starting through the link and
# finding its bank, the authoring tool, a second bank installed with the tool for a user
# and started from its menu entry, and the launcher entry and metainfo.
#
# Usage: install-test.sh BUILD_DIR
set -uo pipefail

build_dir=${1:?usage: install-test.sh BUILD_DIR}
cmake_command=${CMAKE_COMMAND:-cmake}
app_id=io.github.kelvo.Kelvo

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-install-test.XXXXXX")
children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# ---- install, then move the whole prefix ----
if ! "$cmake_command" --install "$build_dir" --prefix "$work/staged" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install into $work/staged"
  exit 1
fi
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
pass "installed into a temporary prefix and moved it"

# ---- layout ----
expect_file() {
  if [ -f "$prefix/$1" ]; then pass "$1"; else fail "$1 is not installed"; fi
}
expect_file lib/kelvo/kelvo
expect_file lib/kelvo/db.abs
expect_file bin/kelvo-bank
expect_file lib/kelvo/kelvo-bank-preview
expect_file share/kelvo/kelvo-source.schema.json
expect_file share/applications/$app_id.desktop
expect_file share/metainfo/$app_id.metainfo.xml
expect_file share/icons/hicolor/scalable/apps/$app_id.svg
expect_file share/icons/hicolor/48x48/apps/$app_id.png
expect_file share/icons/hicolor/256x256/apps/$app_id.png
expect_file share/doc/kelvo/README.md
expect_file share/doc/kelvo/copyright
expect_file share/man/man1/kelvo.1.gz
expect_file share/man/man1/kelvo-bank.1.gz

for exe in lib/kelvo/kelvo bin/kelvo-bank lib/kelvo/kelvo-bank-preview; do
  [ -x "$prefix/$exe" ] || fail "$exe is not executable"
done
if [ -L "$prefix/bin/kelvo" ] && [ "$(readlink "$prefix/bin/kelvo")" = ../lib/kelvo/kelvo ]; then
  pass "bin/kelvo is a relative link to ../lib/kelvo/kelvo"
else
  fail "bin/kelvo should be a link to ../lib/kelvo/kelvo, found: $(ls -l "$prefix/bin/kelvo" 2>&1)"
fi

# The icons must really have the sizes their folders promise (width and height are the
# big-endian words at byte 16 of a PNG).
for size in 48 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || continue
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  if [ "$w" = "$size" ] && [ "$h" = "$size" ]; then pass "icon ${size}x${size}"; else fail "icon in ${size}x${size} is ${w}x${h}"; fi
done

# ---- the sample bank gives a catalogue that is not empty ----
bank=$prefix/lib/kelvo/db.abs
if command -v sqlite3 >/dev/null; then
  tests_with_questions=$(sqlite3 -readonly "$bank" \
    'SELECT count(DISTINCT Test.id) FROM Test JOIN tests ON tests.testId = Test.id JOIN Questions ON Questions.id = tests.questionId;' 2>&1)
  if [[ "$tests_with_questions" =~ ^[0-9]+$ ]] && [ "$tests_with_questions" -gt 0 ]; then
    pass "the installed bank has $tests_with_questions test(s) with questions"
  else
    fail "the installed bank has no test with questions: $tests_with_questions"
  fi
else
  echo "skipped: sqlite3 is not installed, the bank's catalogue is not counted"
fi

# The installed authoring tool runs and finds nothing wrong with the installed bank.
if "$prefix/bin/kelvo-bank" check "$bank" >"$work/check.log" 2>&1; then
  pass "installed kelvo-bank check passes on the installed bank"
else
  cat "$work/check.log"
  fail "installed kelvo-bank check reports problems in the installed bank"
fi

# The installed tool's starter names the installed schema, and its preview command finds
# the preview program in lib/kelvo (the help comes from that program).
if (cd "$work" && "$prefix/bin/kelvo-bank" new starter.yaml) >"$work/new.log" 2>&1 \
   && [ "$(head -n 1 "$work/starter.yaml")" = "# yaml-language-server: \$schema=$prefix/share/kelvo/kelvo-source.schema.json" ] \
   && "$prefix/bin/kelvo-bank" check --strict "$work/starter.yaml" >>"$work/new.log" 2>&1; then
  pass "installed kelvo-bank new writes a starter that names the installed schema and passes check"
else
  cat "$work/new.log"
  fail "installed kelvo-bank new: $(head -n 1 "$work/starter.yaml" 2>&1)"
fi
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/kelvo-bank" preview --help 2>&1 \
   | grep -q '^Usage: kelvo-bank \[options\] preview'; then
  pass "installed kelvo-bank preview finds lib/kelvo/kelvo-bank-preview"
else
  fail "installed kelvo-bank preview --help: $("$prefix/bin/kelvo-bank" preview --help 2>&1 | head -n 3)"
fi

# ---- the installed program ----
# Starts PROGRAM offscreen from an empty folder (so a bank beside the working folder cannot
# help), with stderr in LOG; sets started_pid.
start_program() {
  local program=$1 log=$2
  mkdir -p "$work/cwd"
  (cd "$work/cwd" && QT_QPA_PLATFORM=offscreen exec "$program") >/dev/null 2>"$log" &
  started_pid=$!
  children+=("$started_pid")
}
stop_program() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Control run: the same program without a bank beside it must say so on stderr. This shows
# that a missing bank is visible to this test, and how long the program takes to get to
# the bank on this machine (a sanitizer build is much slower).
mkdir -p "$work/nobank"
cp "$prefix/lib/kelvo/kelvo" "$work/nobank/kelvo"
start_program "$work/nobank/kelvo" "$work/nobank.err"
control_pid=$started_pid
SECONDS=0
until grep -q '^kelvo: error:' "$work/nobank.err" || ! kill -0 "$control_pid" 2>/dev/null || [ "$SECONDS" -ge 60 ]; do
  sleep 0.2
done
reach_bank=$SECONDS
stop_program "$control_pid"
if grep -q "^kelvo: error:.*$work/nobank/db.abs" "$work/nobank.err"; then
  pass "without a bank the program reports the missing $work/nobank/db.abs"
else
  cat "$work/nobank.err"
  fail "without a bank the program printed no 'kelvo: error:' line naming the bank"
fi

# The real run, through the bin/kelvo link: still running after the control run's time to
# reach the bank (doubled, and at least 2 s), and not a single error.
wait_for=$((reach_bank * 2 + 1))
[ "$wait_for" -lt 2 ] && wait_for=2
start_program "$prefix/bin/kelvo" "$work/kelvo.err"
run_pid=$started_pid
sleep "$wait_for"
if kill -0 "$run_pid" 2>/dev/null; then
  pass "bin/kelvo is still running after ${wait_for} s"
else
  wait "$run_pid"
  fail "bin/kelvo ended early with status $?"
fi
stop_program "$run_pid"
if grep -q -e '^kelvo: error:' -e 'driver not loaded' -e 'Could not load the Qt platform plugin' "$work/kelvo.err"; then
  cat "$work/kelvo.err"
  fail "bin/kelvo reported errors on stderr"
else
  pass "bin/kelvo started on the installed bank without an error"
fi

# ---- a bank of the user's own, installed with kelvo-bank into a temporary XDG_DATA_HOME ----
# Which bank a running program has open, from its open files.
open_bank() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    readlink "$fd" 2>/dev/null
  done | grep '/db\.abs$' | sort -u
}
cat >"$work/second.yaml" <<'YAML'
questions:
  - id: 1
    title: First
    type: single
    text: Which one?
    code: int a = 1;
    answers: |
      # this one<%RA%>
      # that one
    notes: Because.
tests:
  - id: 7
    name: Second bank, only test
    questions: [1]
YAML
xdg=$work/xdg
if XDG_DATA_HOME=$xdg "$prefix/bin/kelvo-bank" install "$work/second.yaml" --name second >"$work/user-install.log" 2>&1; then
  pass "kelvo-bank install put a second bank into XDG_DATA_HOME"
else
  cat "$work/user-install.log"
  fail "kelvo-bank install of a second bank"
fi
user_bank=$xdg/kelvo/banks/second
user_entry=$xdg/applications/$app_id.bank-second.desktop
if [ "$(readlink "$user_bank/kelvo")" = "$prefix/lib/kelvo/kelvo" ]; then
  pass "the bank's link points to the installed program"
else
  fail "the bank's link points to '$(readlink "$user_bank/kelvo")', not $prefix/lib/kelvo/kelvo"
fi
user_exec=$(sed -n 's/^Exec=//p' "$user_entry" 2>/dev/null)
[ "$user_exec" = "$user_bank/kelvo" ] || fail "the entry's Exec is '$user_exec', not $user_bank/kelvo"
grep -qx 'Name=Kelvo: second' "$user_entry" 2>/dev/null || fail "the entry is not named 'Kelvo: second'"
if command -v desktop-file-validate >/dev/null && ! desktop-file-validate "$user_entry"; then
  fail "desktop-file-validate on the bank's entry"
fi
if XDG_DATA_HOME=$xdg "$prefix/bin/kelvo-bank" list 2>&1 | grep -Eq "^second +1 +1 +$user_bank\$"; then
  pass "kelvo-bank list shows the bank with 1 test and 1 question"
else
  XDG_DATA_HOME=$xdg "$prefix/bin/kelvo-bank" list
  fail "kelvo-bank list does not show the second bank"
fi

# Started from the entry's Exec line, the program opens the bank beside the link, and its
# catalogue is that bank's test; started through a link with no bank beside it, the
# program's own bank.
start_program "$user_exec" "$work/second.err"
second_pid=$started_pid
mkdir -p "$work/lonely"
ln -s "$prefix/lib/kelvo/kelvo" "$work/lonely/kelvo"
start_program "$work/lonely/kelvo" "$work/lonely.err"
lonely_pid=$started_pid
sleep "$wait_for"
second_open=$(open_bank "$second_pid")
lonely_open=$(open_bank "$lonely_pid")
kill -0 "$second_pid" 2>/dev/null || fail "the program started from the entry ended early"
stop_program "$second_pid"
stop_program "$lonely_pid"
if [ "$second_open" = "$user_bank/db.abs" ]; then
  pass "started from the entry, the program has the installed bank open"
else
  cat "$work/second.err"
  fail "started from the entry, the program has '$second_open' open, not $user_bank/db.abs"
fi
if grep -q -e '^kelvo: error:' "$work/second.err"; then
  cat "$work/second.err"
  fail "the program started from the entry reported errors"
fi
if command -v sqlite3 >/dev/null; then
  catalogue=$(sqlite3 -readonly "$second_open" 'SELECT name FROM Test;' 2>&1)
  if [ "$catalogue" = "Second bank, only test" ]; then
    pass "its catalogue is the second bank's: $catalogue"
  else
    fail "the catalogue of the bank it opened is '$catalogue'"
  fi
fi
if [ "$lonely_open" = "$prefix/lib/kelvo/db.abs" ]; then
  pass "through a link without a bank beside it, the program opens its own bank"
else
  fail "through a link without a bank beside it, the program has '$lonely_open' open"
fi

if XDG_DATA_HOME=$xdg "$prefix/bin/kelvo-bank" uninstall second >"$work/uninstall.log" 2>&1 \
   && [ ! -e "$user_bank" ] && [ ! -e "$user_entry" ] && [ -d "$xdg/kelvo/banks" ]; then
  pass "kelvo-bank uninstall removed the bank's folder and entry"
else
  cat "$work/uninstall.log"
  fail "kelvo-bank uninstall left $(ls -d "$user_bank" "$user_entry" 2>/dev/null)"
fi

# ---- launcher entry and metainfo ----
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
entry() { sed -n "s/^$1=//p" "$desktop"; }

exec_line=$(entry Exec)
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program in bin/"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon=$(entry Icon) is not the installed icon name $app_id"
[ "$(entry GenericName)" = "Practice Test" ] || fail "GenericName=$(entry GenericName)"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $app_id.desktop"
for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
  [ -x "$prefix/bin/$binary" ] || fail "the metainfo provides $binary, which is not in bin/"
done
pass "launcher entry and metainfo agree with the installed files"

if command -v desktop-file-validate >/dev/null; then
  if desktop-file-validate "$desktop"; then pass "desktop-file-validate"; else fail "desktop-file-validate"; fi
else
  echo "skipped: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
  if appstreamcli validate --no-net --no-color "$metainfo"; then pass "appstreamcli validate"; else fail "appstreamcli validate"; fi
else
  echo "skipped: appstreamcli is not installed"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all install checks passed"
