# Shared by the set-up commands: logging, and configuring a preset's build folder with the pinned JUCE.
step() { printf '\n==> %s\n' "$*"; }

# ccache (when installed) then also hits for a clone of the repository in another folder.
export CCACHE_BASEDIR="$PWD"

# configure PRESET: installs what is missing, fetches JUCE and configures build/PRESET (kept between runs).
configure() {
  local preset=$1
  step "Installing missing Debian packages"
  bash scripts/install-deps.sh
  step "Fetching JUCE (cached outside the repository)"
  local juce_dir
  juce_dir=$(bash scripts/fetch-juce.sh)
  echo "JUCE tree: $juce_dir"
  step "Configuring the '$preset' build in build/$preset"
  cmake --preset "$preset" -DKORVO_JUCE_DIR="$juce_dir"
}
