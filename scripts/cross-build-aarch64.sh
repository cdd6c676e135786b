#!/usr/bin/env bash
# Cross-builds Korvo's VST3 and LV2 bundles and the two host tools for aarch64 Linux, then proves them
# under emulation: the aarch64 korvo-hostview loads the aarch64 VST3, and the aarch64 korvo-render renders
# the README's demo through it; the WAV must equal the x86-64 render of the same demo bit for bit.
#
# It turns on Debian multiarch on this machine (dpkg --add-architecture arm64) and installs the :arm64
# development packages JUCE links against, next to the cross toolchain and qemu-user. Needs root (or sudo)
# and Debian's package mirror; not part of the test command (it takes far longer than the rest).
# Output: build/aarch64-bundles/ (the bundles under plugin/Korvo_artefacts/Release) and build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
jobs=$(nproc)
started=$(date +%s)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

step "Debian multiarch: the arm64 development packages JUCE needs"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
"${sudo_cmd[@]}" apt-get update -q
arm64_packages=(
  libasound2-dev libcurl4-gnutls-dev libfontconfig1-dev libfreetype-dev libjpeg-dev libpng-dev
  libflac-dev libvorbis-dev libogg-dev zlib1g-dev libgl-dev
  libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev
)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
  g++-aarch64-linux-gnu qemu-user "${arm64_packages[@]/%/:arm64}"

step "The x86-64 demo render to compare with (build/release, as command 1 makes it)"
configure release
cmake --build --preset release -j"$jobs" --target Korvo_VST3 korvo-render
mkdir -p build/demo
demo_options=(--demo --tempo 120 --set dbDelay=0.5 --set dbFilter=0.3 --stop 1/4@6)
build/release/tools/korvo-render --plugin build/release/plugin/Korvo_artefacts/Release/VST3/Korvo.vst3 \
  "${demo_options[@]}" --output build/demo/korvo-demo-x86-64.wav

step "Cross-building the bundles and the tools for aarch64 (build/aarch64-bundles)"
juce_dir=$(bash scripts/fetch-juce.sh)
cmake -S . -B build/aarch64-bundles -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/aarch64-linux-gnu.cmake" -DKORVO_JUCE_DIR="$juce_dir"
cmake --build build/aarch64-bundles -j"$jobs" --target Korvo_VST3 Korvo_LV2 korvo-hostview korvo-render
artefacts=build/aarch64-bundles/plugin/Korvo_artefacts/Release
file "$artefacts/VST3/Korvo.vst3/Contents/aarch64-linux/Korvo.so" "$artefacts/LV2/Korvo.lv2/libKorvo.so"

# With libc6:arm64 installed the aarch64 loader and libraries are at their usual multiarch places, so
# qemu needs no -L.
step "Loading the aarch64 VST3 with the aarch64 korvo-hostview under qemu"
qemu-aarch64 build/aarch64-bundles/tools/korvo-hostview "$artefacts/VST3/Korvo.vst3"

step "Rendering the demo with the aarch64 korvo-render under qemu"
qemu-aarch64 build/aarch64-bundles/tools/korvo-render --plugin "$artefacts/VST3/Korvo.vst3" \
  "${demo_options[@]}" --output build/demo/korvo-demo-aarch64.wav
cmp build/demo/korvo-demo-x86-64.wav build/demo/korvo-demo-aarch64.wav
sha256sum build/demo/korvo-demo-x86-64.wav build/demo/korvo-demo-aarch64.wav
echo "the aarch64 render equals the x86-64 render bit for bit ($(($(date +%s) - started)) s in all)"
