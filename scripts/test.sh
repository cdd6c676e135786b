#!/usr/bin/env bash
# Command 2: checks the formatting, builds everything and runs every test tier with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
jobs=$(nproc)
started=$(date +%s)

bash scripts/install-deps.sh
step "Checking the formatting of our own sources"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "formatting ok"

configure dev
step "Building the development configuration"
cmake --build --preset dev -j"$jobs"
step "Running every test tier (development build), window tests on a private X display"
bash scripts/with-display.sh ctest --preset dev -j"$jobs"

step "All done in $(( ($(date +%s) - started) / 60 )) min"
