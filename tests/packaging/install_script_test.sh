#!/usr/bin/env bash
# The tarball's install.sh on a small tree laid out as the tarball is: it installs every file for one
# user (the desktop entry naming the app by its full path), installs again over itself, and its
# --uninstall leaves the home folder exactly as it found it, other plug-ins and entries included.
set -u
install_script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

tree=$work/Korvo-0-linux-test
mkdir -p "$tree/Korvo.vst3/Contents/x86_64-linux" "$tree/Korvo.vst3/Contents/Resources" \
  "$tree/Korvo.lv2" "$tree/bin" "$tree/share/applications" "$tree/share/icons/hicolor/16x16/apps" \
  "$tree/share/man/man1"
for file in Korvo.vst3/Contents/x86_64-linux/Korvo.so Korvo.vst3/Contents/Resources/moduleinfo.json \
  Korvo.lv2/libKorvo.so Korvo.lv2/manifest.ttl share/icons/hicolor/16x16/apps/korvo.png \
  share/man/man1/korvo.1.gz share/man/man1/korvo-render.1.gz; do
  echo "$file" >"$tree/$file"
done
printf '#!/bin/sh\n' >"$tree/bin/korvo"
printf '#!/bin/sh\n' >"$tree/bin/korvo-render"
chmod 755 "$tree/bin/korvo" "$tree/bin/korvo-render"
printf '[Desktop Entry]\nExec=korvo\n' >"$tree/share/applications/korvo.desktop"
cp "$install_script" "$tree/install.sh"

home=$work/home
mkdir -p "$home/.vst3/Other.vst3" "$home/.local/share/applications"
echo other >"$home/.local/share/applications/other.desktop"
snapshot() { (cd "$home" && find . | sort); }
before=$(snapshot)

HOME=$home bash "$tree/install.sh" >/dev/null || fail "the install exits with $?"
for file in .vst3/Korvo.vst3/Contents/x86_64-linux/Korvo.so .lv2/Korvo.lv2/manifest.ttl .local/bin/korvo \
  .local/bin/korvo-render .local/share/icons/hicolor/16x16/apps/korvo.png .local/share/man/man1/korvo.1.gz; do
  [ -f "$home/$file" ] || fail "$file was not installed"
done
[ -x "$home/.local/bin/korvo" ] || fail "the app is not executable"
grep -qx "Exec=$home/.local/bin/korvo" "$home/.local/share/applications/korvo.desktop" ||
  fail "the desktop entry does not name the app by its full path"

HOME=$home bash "$tree/install.sh" >/dev/null || fail "installing again exits with $?"
[ -f "$home/.vst3/Korvo.vst3/Contents/x86_64-linux/Korvo.so" ] || fail "installing again lost the VST3"

HOME=$home bash "$tree/install.sh" --uninstall >/dev/null || fail "the uninstall exits with $?"
after=$(snapshot)
[ "$before" = "$after" ] || fail "the uninstall left the home folder changed:
$(diff <(echo "$before") <(echo "$after"))"

bash "$tree/install.sh" --bogus >/dev/null 2>&1 && fail "an unknown option is accepted"

[ $failures -eq 0 ] && echo "install.sh: every check passed"
exit $((failures > 0))
