#!/usr/bin/env bash
# Fetches the pinned JUCE 8 source (Debian 13's source package) into a cache folder outside the
# repository and prints the path of the unpacked tree. The machine's own apt set-up stays
# untouched: apt runs with a private configuration, state and cache of its own.
set -euo pipefail

JUCE_DEBIAN_VERSION="8.0.6+ds-2"
JUCE_UPSTREAM_VERSION="8.0.6"
SUITE="trixie"
cache_root="${KORVO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvo}"
tree="$cache_root/juce-$JUCE_UPSTREAM_VERSION"

log() { echo "[fetch-juce] $*" >&2; }

if [ -f "$tree/CMakeLists.txt" ] && [ -f "$tree/.korvo-complete" ]; then
  echo "$tree"
  exit 0
fi

# The same mirror the system's own Debian sources use.
mirror=$(bash "$(dirname "$0")/debian-mirror.sh")

apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/etc/sources.list.d" \
  "$apt_dir/etc/preferences.d" "$apt_dir/state"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $SUITE main" \
  > "$apt_dir/etc/sources.list"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/etc/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/etc/sources.list.d"
  -o "Dir::Etc::Preferences=$apt_dir/etc/preferences"
  -o "Dir::Etc::PreferencesParts=$apt_dir/etc/preferences.d"
  -o "Dir::State=$apt_dir/state"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)

log "reading the $SUITE source index from $mirror"
apt-get -q "${apt_opts[@]}" update >&2

work="$cache_root/download"
rm -rf "$work"
mkdir -p "$work"
log "downloading juce $JUCE_DEBIAN_VERSION source"
(cd "$work" && apt-get -q "${apt_opts[@]}" source "juce=$JUCE_DEBIAN_VERSION" >&2)

unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'juce-*' | head -n 1)
if [ -z "$unpacked" ] || [ ! -f "$unpacked/CMakeLists.txt" ]; then
  log "the source package did not unpack as expected"
  exit 1
fi
rm -rf "$tree"
mv "$unpacked" "$tree"
rm -rf "$work"
touch "$tree/.korvo-complete"
log "JUCE $JUCE_UPSTREAM_VERSION is in $tree"
echo "$tree"
