#!/usr/bin/env bash
# Fuzzes the readers of bytes from outside for as long as you like:
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     (default 600 s for each target; default every target)
#
# Targets: state (the plug-in's saved state), lv2-state (the state an LV2 host hands back, through the LV2
# wrapper's restore), preset (korvo-render --state: Korvo's state or a .vstpreset, through JUCE's VST3
# hosting and the VST3 wrapper), settings (the user's settings file), audio-file (korvo-render's input:
# WAV, AIFF, FLAC), render-cli (korvo-render's command line). Builds the clang
# AddressSanitizer + UndefinedBehaviorSanitizer configuration, in which JUCE carries the fuzzer's coverage
# instrumentation too; each target keeps its corpus in build/asan/fuzz-corpus/NAME, and a finding lands in
# build/asan/fuzz-findings/NAME- with the input that caused it (keep it in tests/fuzz/seeds/NAME once
# mended, so the test command replays it). One allocation above 256 MB counts as a finding: a small damaged
# input that claims gigabytes must be refused, not believed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(state lv2-state preset settings audio-file render-cli)

declare -A dictionaries=([state]=state.dict [preset]=preset.dict [settings]=settings.dict
  [audio-file]=audio.dict [render-cli]=render-cli.dict [lv2-state]=lv2-state.dict)
for target in "${targets[@]}"; do
  [ -n "${dictionaries[$target]:-}" ] || { echo "error: unknown target '$target' (${!dictionaries[*]})" >&2; exit 2; }
done

configure asan
require_symbolizer
binaries=()
for target in "${targets[@]}"; do binaries+=("korvo_${target//-/_}_fuzzer"); done
step "Building ${binaries[*]}"
ASAN_OPTIONS=detect_leaks=0 cmake --build --preset asan -j"$(nproc)" --target "${binaries[@]}"

mkdir -p build/asan/fuzz-findings
for target in "${targets[@]}"; do
  name="korvo_${target//-/_}_fuzzer"
  step "Fuzzing $target for $seconds s"
  mkdir -p "build/asan/fuzz-corpus/$name"
  ASAN_OPTIONS="external_symbolizer_path=$symbolizer" UBSAN_OPTIONS="print_stacktrace=1:external_symbolizer_path=$symbolizer" \
    "build/asan/tests/$name" -max_total_time="$seconds" -malloc_limit_mb=256 -dict="tests/fuzz/${dictionaries[$target]}" \
    -artifact_prefix="build/asan/fuzz-findings/$name-" "build/asan/fuzz-corpus/$name" "tests/fuzz/seeds/$name"
done
