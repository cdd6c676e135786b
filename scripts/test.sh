#!/usr/bin/env bash
# Command 2: checks the formatting, builds everything and runs the tests with ctest three times: every
# tier in the development build (g++, JUCE assertions on), then the engine's tests with its portable
# vector code and cross-built for aarch64 under qemu-user, with one long render compared byte for byte
# across the three (scripts/test-portable-engine.sh); every tier again under clang's
# AddressSanitizer + UndefinedBehaviorSanitizer, with a short fuzz run of every reader of outside bytes; and the
# threaded tests (host conformance, update check, display publication) under ThreadSanitizer; then the
# release files (scripts/package.sh), whose .deb lintian must pass. Window tests run on a private X
# display. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
jobs=$(nproc)
started=$(date +%s)

bash scripts/install-deps.sh
require_symbolizer
step "Checking the formatting of our own sources"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "formatting ok"

configure dev
step "Building the development configuration"
cmake --build --preset dev -j"$jobs"
step "Running every test tier (development build)"
bash scripts/with-display.sh ctest --preset dev -j"$jobs"

bash scripts/test-portable-engine.sh

configure asan
step "Building the AddressSanitizer + UndefinedBehaviorSanitizer configuration"
# JUCE's manifest helpers load the plug-in during the build; leak checks belong to the test run.
ASAN_OPTIONS=detect_leaks=0 cmake --build --preset asan -j"$jobs"
step "Running every test tier under AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:external_symbolizer_path=$symbolizer" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:external_symbolizer_path=$symbolizer" \
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:external_symbolizer_path=$symbolizer" \
  bash scripts/with-display.sh ctest --preset asan -j"$jobs"

configure tsan
step "Building the threaded tests under ThreadSanitizer"
cmake --build --preset tsan -j"$jobs" --target korvo_plugin_tests korvo_host_tests korvo_host_edit_tests
step "Running the threaded tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1:report_signal_unsafe=0:detect_deadlocks=0:suppressions=$PWD/tests/sanitizers/tsan.supp:external_symbolizer_path=$symbolizer" \
  bash scripts/with-display.sh ctest --preset tsan -j"$jobs" -R '^(Host|UpdateCheck|DisplayPublication)'

step "Making the release files and checking the .deb with lintian"
bash scripts/package.sh

step "All done in $(( ($(date +%s) - started) / 60 )) min"
