#!/usr/bin/env bash
# Installs the .deb into a fresh, minimal Debian 12 root with nothing of the build in it, and uses it
# there as a musician would:
#
#   bash scripts/package-check.sh
#
# makes the release files (scripts/package.sh) and makes them again in a clone of HEAD in another
# folder, which must give the same bytes (run it on a clean tree); then in a new root: apt-get installs
# the .deb, which must pull runtime packages only; korvo-render renders the demo from the installed VST3,
# byte for byte the render of the build tree's; lv2ls and lv2info find the installed LV2 bundle;
# korvo-hostview loads the installed VST3 as a host would; the app starts on a virtual display, shows its
# window and quits cleanly; apt-get purge leaves no file of the package behind. Prints PASS or FAIL with
# the time of each step. Needs root (a new Debian root, a chroot and its mounts).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
say() { printf '[package-check] %s\n' "$*"; }
die() {
  say "$*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || die "needs root (a new Debian root, a chroot and its mounts)"
source scripts/common.sh
source scripts/fresh-root.sh

bash scripts/package.sh
build=build/package
deb=$(ls "$build"/dist/korvo_*.deb)

results=()
failed=0
note() { # note PASS|FAIL TEXT
  results+=("$1  $2")
  [ "$1" = PASS ] || failed=1
  say "${results[-1]}"
}

# The same commit built again in another folder (a clone of HEAD) must give the same bytes.
step "Making the release files again from a clone of HEAD in another folder"
elsewhere=$(mktemp -d "${TMPDIR:-/tmp}/korvo-reproduce.XXXXXX")
git clone -q "$repo" "$elsewhere/korvo-elsewhere"
started=$(date +%s)
(cd "$elsewhere/korvo-elsewhere" && bash scripts/package.sh >"$elsewhere/package.log" 2>&1) ||
  die "package.sh failed in the clone: see $elsewhere/package.log"
same=PASS
for file in "$build"/dist/*; do
  cmp -s "$file" "$elsewhere/korvo-elsewhere/$build/dist/$(basename "$file")" || same=FAIL
done
note $same "$(basename "$deb") and the tarball are the same bytes from two folders ($(($(date +%s) - started)) s)"
rm -rf "$elsewhere"

step "Building korvo-hostview and rendering the demo from the build tree"
cmake --build --preset package -j"$(nproc)" --target korvo-hostview
expected_wav=$build/check/demo-from-build-tree.wav
mkdir -p "$build/check"
"$build/tools/korvo-render" --plugin "$build/plugin/Korvo_artefacts/Release/VST3/Korvo.vst3" \
  "${demo_render_options[@]}" --quiet --output "$expected_wav"

step "Checking the package in a fresh Debian 12 root"
new_fresh_root
root=$current_root
cp "$deb" "$root/tmp/"
cp "$build/tools/korvo-hostview" "$root/tmp/"
# The parameters the build tree's LV2 bundle declares, for lilv to find in the installed one.
awk '/^plug:/ { subject = substr($1, 6) } /^\ta lv2:Parameter/ { print subject }' \
  "$build/plugin/Korvo_artefacts/Release/LV2/Korvo.lv2/dsp.ttl" | sort >"$root/tmp/lv2-parameters"
log="$log_dir/package-check.log"
: >"$log"

# check NAME COMMAND: runs COMMAND in the root (bash, as root, no standard input), times it and notes
# PASS or FAIL; the output goes to the log.
check() {
  local name=$1 command=$2 started status=0 seconds
  started=$(date +%s)
  printf '\n### %s\n' "$name" >>"$log"
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive bash -euo pipefail -c "$command" </dev/null >>"$log" 2>&1 ||
    status=$?
  seconds=$(($(date +%s) - started))
  if [ $status -eq 0 ]; then
    note PASS "$name ($seconds s)"
  else
    note FAIL "$name (exit $status after $seconds s)"
  fi
}

deb_name=$(basename "$deb")
check "apt-get install ./$deb_name pulls runtime packages only" "
  apt-get update -q
  dpkg-query -W -f='\${Package}\n' | sort >/tmp/before
  apt-get install -y -q --no-install-recommends /tmp/$deb_name
  dpkg-query -W -f='\${Package}\n' | sort >/tmp/after
  echo 'installed with korvo:'; comm -13 /tmp/before /tmp/after | tee /tmp/pulled
  # Nothing that only building needs: no package from Debian's development sections.
  sections=\$(xargs dpkg-query -W -f='\${Package} \${Section}\n' </tmp/pulled)
  if grep -E ' ([a-z-]+/)?(devel|libdevel)\$' <<<\"\$sections\"; then exit 1; fi"
check "korvo-render renders the demo from /usr/lib/vst3/Korvo.vst3" "
  korvo-render --version
  korvo-render --plugin /usr/lib/vst3/Korvo.vst3 ${demo_render_options[*]} --quiet --output /tmp/demo.wav"
cp "$root/tmp/demo.wav" "$build/check/demo-from-package.wav" 2>/dev/null || true
if cmp -s "$expected_wav" "$build/check/demo-from-package.wav"; then
  note PASS "the installed render equals the build tree's, byte for byte"
else
  note FAIL "the installed render differs from the build tree's"
fi
check "lv2ls and lv2info find the installed LV2 bundle" "
  apt-get install -y -q --no-install-recommends lilv-utils
  lv2ls | grep -x '$(sed -n 's/^set(KORVO_LV2_URI "\(.*\)")$/\1/p' cmake/KorvoIdentity.cmake)'
  uri=\$(lv2ls | grep korvo)
  lv2info \$uri | tee /tmp/lv2info
  lv2info -p /tmp/description.ttl \$uri
  grep -q 'Author Email: *mailto:' /tmp/lv2info
  grep -q 'Port 0:' /tmp/lv2info
  # Every parameter, as lilv read them from the installed bundle (its description's patch:writable list).
  grep -o \"\$uri:db[A-Za-z0-9_]*\" /tmp/description.ttl | sed 's/.*://' | sort -u >/tmp/found-parameters
  echo \"\$(wc -l </tmp/found-parameters) parameters\"
  diff /tmp/lv2-parameters /tmp/found-parameters"
check "korvo-hostview loads /usr/lib/vst3/Korvo.vst3 as a host does" "
  /tmp/korvo-hostview /usr/lib/vst3/Korvo.vst3"
check "the app starts on a virtual display, shows its window and quits cleanly" "
  apt-get install -y -q --no-install-recommends xvfb x11-utils x11-apps
  Xvfb :93 -screen 0 1280x800x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
  export DISPLAY=:93
  for _ in \$(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
  korvo >/tmp/korvo.log 2>&1 &
  app=\$!
  for _ in \$(seq 100); do xwininfo -root -tree | grep -q '\"Korvo\"' && break; sleep 0.2; done
  xwininfo -root -tree | grep '\"Korvo\"'
  sleep 2
  # An empty screen holds one or two byte values; the window's artwork holds a great many.
  values=\$(xwd -root -silent | od -An -tu1 -v | tr -s ' ' '\n' | sort -u | wc -l)
  echo \"the screen holds \$values different byte values\"
  [ \"\$values\" -gt 64 ]
  # Ctrl+C is how JUCE's apps are asked to quit on Linux: the app closes its window and exits with 0.
  kill -INT \$app
  wait \$app"
check "apt-get purge korvo leaves no file of the package behind" "
  dpkg -L korvo | sort >/tmp/files
  apt-get purge -y -q korvo
  left=0
  while IFS= read -r path; do
    if [ -f \"\$path\" ] || [ -L \"\$path\" ]; then echo \"left behind: \$path\"; left=1; fi
    case \$path in /usr/lib/vst3/Korvo.vst3* | /usr/lib/lv2/Korvo.lv2* | /usr/share/doc/korvo*)
      [ ! -e \"\$path\" ] || { echo \"left behind: \$path\"; left=1; } ;;
    esac
  done </tmp/files
  [ \$left -eq 0 ]"

cleanup
echo
printf '%s\n' "${results[@]}"
say "log: $log"
exit $failed
