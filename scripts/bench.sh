#!/usr/bin/env bash
# Benchmarks: builds in Release and reports the engine's and processBlock's cost as "x_realtime"
# (seconds of stereo 48 kHz audio processed per CPU second). Extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

configure release

step "Building the benchmarks"
cmake --build --preset release -j"$(nproc)" --target korvo_bench

step "Running the benchmarks"
build/release/bench/korvo_bench --benchmark_counters_tabular=true "$@"
