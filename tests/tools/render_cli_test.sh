#!/usr/bin/env bash
# End to end: korvo-render with the built VST3 renders the demo, and its errors leave no file behind.
set -u
render=$1
bundle=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0

expect() { # expect NAME EXPECTED_RC PATTERN -- ARGS...
  local name=$1 rc_expected=$2 pattern=$3; shift 4
  local log rc
  log=$("$render" --quiet "$@" 2>&1); rc=$?
  if [ "$rc" -ne "$rc_expected" ] || ! grep -q -- "$pattern" <<<"$log"; then
    echo "FAIL $name: exit $rc (wanted $rc_expected), output: $log"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "renders the demo" 0 "report: " -- --plugin "$bundle" --demo --set dbDelay=0.5 --stop 1/4@1s-2s \
  --tail 0 --output "$out/demo.wav" --png "$out/demo.png"
[ -s "$out/demo.wav" ] && [ -s "$out/demo.png" ] || { echo "FAIL demo files missing"; failures=$((failures + 1)); }
# 8 s of stereo 32-bit float at 48 kHz, plus the WAV header.
size=$(stat -c %s "$out/demo.wav")
[ "$size" -gt 3072000 ] && [ "$size" -lt 3073000 ] || { echo "FAIL demo.wav has $size bytes"; failures=$((failures + 1)); }

echo "not audio" > "$out/text.wav"
expect "missing input" 1 "not found" -- --plugin "$bundle" --input "$out/none.wav" --output "$out/a.wav"
expect "unreadable input" 1 "cannot read" -- --plugin "$bundle" --input "$out/text.wav" --output "$out/b.wav"
expect "missing plug-in" 1 "plug-in not found" -- --plugin "$out/none.vst3" --demo --output "$out/c.wav"
expect "unknown parameter" 2 "unknown parameter ID" -- --plugin "$bundle" --demo --set dbNope=1 --output "$out/d.wav"
expect "value out of range" 2 "out of range" -- --plugin "$bundle" --demo --set dbFilter=2 --output "$out/e.wav"
for f in a b c d e; do
  [ ! -e "$out/$f.wav" ] || { echo "FAIL $f.wav was written despite the error"; failures=$((failures + 1)); }
done
[ -z "$(find "$out" -name '*temp*')" ] || { echo "FAIL temporary files left behind"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ]
