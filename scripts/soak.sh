#!/usr/bin/env bash
# Soaks the Release VST3 for as long as you like: bash scripts/soak.sh [SECONDS] [more korvo-soak options]
# (default 3600). One instance through JUCE's VST3 hosting with random blocks, automation, tempo, saves and
# damaged restores, new rates, bypass and the window on a private X display; every block is checked. A
# failure prints what led up to it and the options that replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
seconds=${1:-3600}
shift || true

configure release
step "Building the plug-in and the soak"
cmake --build --preset release -j"$(nproc)" --target Korvo_VST3 korvo-soak

step "Soaking for $seconds s"
bash scripts/with-display.sh build/release/tools/korvo-soak \
  --plugin build/release/plugin/Korvo_artefacts/Release/VST3/Korvo.vst3 --seconds "$seconds" "$@"
