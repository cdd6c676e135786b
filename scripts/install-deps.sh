#!/usr/bin/env bash
# Installs the Debian 12 packages Korvo's build, tests and tools need, skipping those already
# present. Safe to run any number of times. This is the one list: whatever the build, the tests or our
# tools take from outside the repository (a library, a font, a schema, a program) comes from a package
# named here, and scripts/check-deps.sh (a test in every tier) fails when a file or program they use
# belongs to a package that is not.
#
#   bash scripts/install-deps.sh [--list]     (--list: print the packages, one a line, and install nothing)
set -euo pipefail

packages=(
  # toolchain and build
  git build-essential cmake ninja-build pkg-config ccache dpkg-dev clang-14 libclang-rt-14-dev
  clang-format
  # llvm-symbolizer, through which the sanitizers name frames and match their suppressions
  llvm-14
  # what JUCE's Linux build links against (Debian's JUCE uses the system codecs and image libraries)
  libasound2-dev libcurl4-gnutls-dev libfontconfig1-dev libfreetype-dev libjpeg-dev libpng-dev
  libflac-dev libvorbis-dev libogg-dev zlib1g-dev libgl-dev
  libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the lettering of the artwork generator (tools/artwork): DejaVu Sans Bold (core) and Condensed Bold
  # (extra)
  fonts-dejavu-core fonts-dejavu-extra
  # a real X display for window tests
  xvfb x11-utils xauth
  # real mouse clicks on a hosted window (the X test extension)
  libxtst-dev
  # the engine on aarch64: Debian's cross toolchain, and qemu-user to run what it builds
  g++-aarch64-linux-gnu qemu-user
  # the LV2 bundle's Turtle checked as hosts read it: validator, schemas, lv2info
  sordi lv2-dev lilv-utils
  # the renderer's loudness report (EBU R128)
  libebur128-dev
  # release packages (scripts/package.sh): korvo-render's manual page from its --help, and Debian's
  # package checker
  help2man lintian
)

if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "[install-deps] every package is installed"
  exit 0
fi

echo "[install-deps] installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
