#!/usr/bin/env bash
# Command 1: builds Korvo in Release, installs the VST3 and LV2 bundles into the user's plug-in folders
# and shows that a host loads the installed VST3.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

configure release

step "Building the plug-in (VST3, LV2, Standalone) and the host tools"
cmake --build --preset release -j"$(nproc)" --target Korvo_VST3 Korvo_LV2 Korvo_Standalone korvo-inspect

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
build/release/tools/korvo-inspect "$HOME/.vst3/Korvo.vst3"
