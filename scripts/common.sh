# Shared by the set-up commands: logging, and configuring a preset's build folder with the pinned JUCE.
step() { printf '\n==> %s\n' "$*"; }

# ccache (when installed) then also hits for a clone of the repository in another folder.
export CCACHE_BASEDIR="$PWD"

# configure PRESET [CMAKE OPTION...]: installs what is missing, fetches JUCE and configures build/PRESET
# (kept between runs), passing any further options to CMake.
configure() {
  local preset=$1
  shift
  step "Installing missing Debian packages"
  bash scripts/install-deps.sh
  step "Fetching JUCE (cached outside the repository)"
  local juce_dir
  juce_dir=$(bash scripts/fetch-juce.sh)
  echo "JUCE tree: $juce_dir"
  step "Configuring the '$preset' build in build/$preset"
  cmake --preset "$preset" -DKORVO_JUCE_DIR="$juce_dir" "$@"
}

# The sanitizers name a report's frames only through llvm-symbolizer, and their suppressions match by
# those names: without it every suppression silently matches nothing. Point them at clang 14's own
# symbolizer (Debian's llvm-14), never at whatever happens to be on PATH.
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer

# require_symbolizer: stops the run at once, with the reason, when the symbolizer is missing or broken.
require_symbolizer() {
  if ! "$symbolizer" --version >/dev/null 2>&1; then
    echo "error: $symbolizer is missing or does not run (Debian package llvm-14)." >&2
    echo "Without it the sanitizers cannot name frames, so their suppressions match nothing." >&2
    exit 1
  fi
}

# The README's demo: the built-in loop with echoes, a low-pass filter and a 1/4 stop at 6 s. The first
# command renders it, and the package check renders it again from the installed package.
demo_render_options=(--demo --tempo 120 --set dbDelay=0.5 --set dbFilter=0.3 --stop 1/4@6s)
