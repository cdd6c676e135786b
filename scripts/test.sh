#!/usr/bin/env bash
# Command 2: builds everything and runs every test tier with ctest, twice: in the development build
# (g++, JUCE assertions on) and in the clang AddressSanitizer + UndefinedBehaviorSanitizer build, which
# also runs a short fuzz of the state restore.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
jobs=$(nproc)

configure dev
step "Building the development configuration"
cmake --build --preset dev -j"$jobs"
step "Running every test tier (development build)"
ctest --preset dev -j"$jobs"

configure asan
step "Building the AddressSanitizer + UndefinedBehaviorSanitizer configuration"
cmake --build --preset asan -j"$jobs"
step "Running every test tier under AddressSanitizer + UndefinedBehaviorSanitizer"
ctest --preset asan -j"$jobs"
