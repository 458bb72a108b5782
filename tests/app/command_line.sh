#!/bin/sh
# The program's command line as a new player meets it: --help, a mistaken --set, and a window
# asked for where there is no display. usage: command_line.sh GUILDHALL PROFILE
set -u
program=$1
profile=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail() { echo "FAIL: $*"; cat "$out"; exit 1; }

"$program" --help >"$out" 2>&1 || fail "--help exited $?"
for word in --headless --frames --size --screenshot --profile --set --tour --tour-shots device.language '"Language"'; do
  grep -q -- "$word" "$out" || fail "--help does not name $word"
done

"$program" --headless --profile "$profile" --set device.langage=ja >"$out" 2>&1
[ $? -eq 2 ] || fail "an unknown --set key was accepted"
grep -q "unknown setting 'device.langage'" "$out" || fail "the unknown key is not reported"
"$program" --headless --profile "$profile" --set web.connect_timeout=soon >"$out" 2>&1
[ $? -eq 2 ] || fail "a malformed --set value was accepted"
"$program" --headless --profile "$profile" --set device.language=fr >"$out" 2>&1
[ $? -eq 2 ] || fail "a language the game does not speak was accepted"

# A typo in the profile's settings file stops the program with the file and the key named, before
# anything starts.
mkdir -p "$profile"
printf '{"device":{"nosuch":1}}' >"$profile/settings.json"
"$program" --headless --frames 1 --profile "$profile" >"$out" 2>&1
[ $? -eq 2 ] || fail "a typo in settings.json was accepted"
grep -q "$profile/settings.json: unknown setting 'device.nosuch'" "$out" || fail "the file and key are not named"
grep -q "Scene loaded" "$out" && fail "the game started despite the typo"
printf '{"web":{"connect_timeout":"soon"}}' >"$profile/settings.json"
"$program" --headless --frames 1 --profile "$profile" >"$out" 2>&1
[ $? -eq 2 ] || fail "a wrong value in settings.json was accepted"
grep -q "$profile/settings.json: setting web.connect_timeout needs" "$out" || fail "the wrong value is not named"
rm -f "$profile/settings.json"

# Limits are stated where a value is refused, and an option a battle run cannot use is reported.
"$program" --headless --size 99999x99999 >"$out" 2>&1
[ $? -eq 2 ] || fail "an oversized --size was accepted"
grep -q -- "--size needs WIDTHxHEIGHT in pixels, each from 1 to 16384" "$out" || fail "--size does not state its limits"
"$program" --headless --battle 0:0 --seed 99999999999 >"$out" 2>&1
[ $? -eq 2 ] || fail "an oversized --seed was accepted"
grep -q -- "--seed needs a whole number from 0 to 4294967295" "$out" || fail "--seed does not state its limits"
"$program" --headless --battle 0:0 --seed 4294967295 --frames 5 >"$out" 2>&1 || fail "the largest seed was refused"
grep -q -- "--frames is ignored with --battle" "$out" || fail "--frames with --battle is ignored without a word"
grep -q "^outcome=" "$out" || fail "the battle with --frames did not run"
# A battle run is quiet: it reads no picture and is offline by choice, so nothing in it is wrong.
grep "^\[warning\]\|^\[error\]" "$out" && fail "a battle run logs warnings"

# A fresh profile's first start reads values not yet saved: that is no warning.
rm -rf "$profile"
"$program" --headless --frames 120 --profile "$profile" >"$out" 2>&1 || fail "a fresh start failed"
grep -q "^\[info\] Progress: no saved value" "$out" || fail "a fresh start did not read unsaved values"
grep "^\[warning\] Progress:" "$out" && fail "a fresh start warns about values not yet saved"

# No display at all: the program says so and points at the headless form instead of running on.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent \
  timeout 60 "$program" --profile "$profile" >"$out" 2>&1
status=$?
[ $status -eq 1 ] || fail "without a display the program exited $status"
grep -q -- "--headless" "$out" || fail "without a display the program does not point at --headless"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
  timeout 60 "$program" --profile "$profile" >"$out" 2>&1
[ $? -eq 1 ] || fail "without a display or runtime folder the program did not stop with 1"
grep -q "XDG_RUNTIME_DIR" "$out" && fail "a complaint about the runtime folder reaches the terminal"
grep -q -- "--headless" "$out" || fail "without a runtime folder the program does not point at --headless"
echo "command line: 1 passed, 0 failed"
