#!/usr/bin/env bash
# Command 2: builds everything in the development configuration and runs every test tier with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

configure dev

step "Building the plug-in, the tools and the tests"
cmake --build --preset dev -j"$(nproc)"

step "Running the tests"
ctest --preset dev -j"$(nproc)"
