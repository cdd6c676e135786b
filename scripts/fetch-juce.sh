#!/usr/bin/env bash
# Fetches the pinned JUCE 8 source (Debian 13's source package) into a cache folder outside the
# repository, applies our fixes to it (scripts/juce-patches) and prints the path of the unpacked tree.
# The machine's own apt set-up stays untouched: apt runs with a private configuration, state and cache
# of its own.
set -euo pipefail

JUCE_DEBIAN_VERSION="8.0.6+ds-2"
JUCE_UPSTREAM_VERSION="8.0.6"
SUITE="trixie"
cache_root="${KORVO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvo}"
tree="$cache_root/juce-$JUCE_UPSTREAM_VERSION"

patches_dir="$(cd "$(dirname "$0")" && pwd)/juce-patches"

log() { echo "[fetch-juce] $*" >&2; }

# Our fixes to the framework, each applied once to the tree (also to a tree fetched before the fix): each
# leaves a marker file named after it.
apply_patches() {
  local patch_file name
  for patch_file in "$patches_dir"/*.patch; do
    [ -e "$patch_file" ] || continue
    name=$(basename "$patch_file" .patch)
    [ -f "$tree/.korvo-patch-$name" ] && continue
    log "applying $name"
    patch -d "$tree" -p1 --forward --batch --quiet <"$patch_file" >&2
    touch "$tree/.korvo-patch-$name"
  done
}

if [ -f "$tree/CMakeLists.txt" ] && [ -f "$tree/.korvo-complete" ]; then
  apply_patches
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
apply_patches
log "JUCE $JUCE_UPSTREAM_VERSION is in $tree"
echo "$tree"
