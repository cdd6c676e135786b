#!/usr/bin/env bash
# Fuzzes the state restore for as long as you like: bash scripts/fuzz-state.sh [SECONDS] (default 600).
# Builds the clang AddressSanitizer + UndefinedBehaviorSanitizer configuration; findings land in
# build/asan/fuzz-findings.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
seconds=${1:-600}

configure asan
require_symbolizer
step "Building the state fuzzer"
cmake --build --preset asan -j"$(nproc)" --target korvo_state_fuzzer

step "Fuzzing setStateInformation for $seconds s"
mkdir -p build/asan/fuzz-corpus build/asan/fuzz-findings
ASAN_OPTIONS="external_symbolizer_path=$symbolizer" UBSAN_OPTIONS="external_symbolizer_path=$symbolizer" \
  build/asan/tests/korvo_state_fuzzer -max_total_time="$seconds" -dict=tests/fuzz/state.dict \
  -artifact_prefix=build/asan/fuzz-findings/ build/asan/fuzz-corpus tests/fuzz/seeds
