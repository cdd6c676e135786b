#!/usr/bin/env bash
# Command 1: builds Korvo in Release, installs the VST3 and LV2 bundles into the user's plug-in folders,
# shows what a host sees of the installed VST3 and renders the built-in demo loop through it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

configure release

step "Building the plug-in (VST3, LV2, Standalone) and the host tools"
cmake --build --preset release -j"$(nproc)" --target Korvo_VST3 Korvo_LV2 Korvo_Standalone korvo-hostview korvo-render

artefacts=build/release/plugin/Korvo_artefacts/Release
step "Installing into ~/.vst3 and ~/.lv2"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Korvo.vst3" "$HOME/.lv2/Korvo.lv2"
cp -r "$artefacts/VST3/Korvo.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/Korvo.lv2" "$HOME/.lv2/"
echo "installed $HOME/.vst3/Korvo.vst3"
echo "installed $HOME/.lv2/Korvo.lv2"
echo "standalone app: $artefacts/Standalone/Korvo"

step "Loading the installed VST3 through a VST3 host"
build/release/tools/korvo-hostview "$HOME/.vst3/Korvo.vst3"

step "Rendering the demo loop through the installed VST3 (echoes, low-pass filter, a 1/4 stop at 6 s)"
mkdir -p build/demo
build/release/tools/korvo-render --plugin "$HOME/.vst3/Korvo.vst3" "${demo_render_options[@]}" \
  --output build/demo/korvo-demo.wav --png build/demo/korvo-demo.png --report build/demo/korvo-demo.json
echo
echo "Listen to build/demo/korvo-demo.wav; build/demo/korvo-demo.png shows input and output, and"
echo "build/demo/korvo-demo.json the measures of the line above (loudness, peaks, overs)."
