#!/usr/bin/env bash
# The engine away from this machine's SSE code, as part of command 2 (after the development build):
#  1. its tests built with the portable vector code (no SSE intrinsics, no per-processor clones) here;
#  2. its tests cross-built for aarch64 Linux (Debian's g++-aarch64-linux-gnu) and run under qemu-user;
#  3. one long scenario (every stage, tape stops, reversed echoes, odd block sizes, three rates, mono)
#     rendered by the engine as shipped for x86-64, by the portable build and by the aarch64 build: the
#     three files must be the same byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
jobs=$(nproc)

step "The engine with its portable vector code on x86-64 (build/generic)"
cmake --preset generic
cmake --build --preset generic -j"$jobs"
ctest --preset generic -j"$jobs"

step "The engine cross-built for aarch64 Linux, its tests under qemu-user (build/aarch64)"
cmake --preset aarch64
cmake --build --preset aarch64 -j"$jobs"
ctest --preset aarch64 -j"$jobs"

step "One long scenario, byte for byte: x86-64 as shipped, portable, aarch64"
cmake --build --preset dev --target korvo_engine_scenario
out=build/scenario
mkdir -p "$out"
build/dev/tests/korvo_engine_scenario "$out/x86-64.raw"
build/generic/tests/korvo_engine_scenario "$out/x86-64-portable.raw"
qemu-aarch64 -L /usr/aarch64-linux-gnu build/aarch64/tests/korvo_engine_scenario "$out/aarch64.raw"
cmp "$out/x86-64.raw" "$out/x86-64-portable.raw"
cmp "$out/x86-64.raw" "$out/aarch64.raw"
sha256sum "$out"/*.raw
echo "the three renders are identical"
