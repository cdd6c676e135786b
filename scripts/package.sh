#!/usr/bin/env bash
# Makes Korvo's release files from the committed sources:
#
#   bash scripts/package.sh [CMAKE OPTION...]     e.g. -DKORVO_WEB_HOST=www.example.com
#
# writes build/package/dist/korvo_VERSION_ARCH.deb (the bundles /usr/lib/vst3/Korvo.vst3 and
# /usr/lib/lv2/Korvo.lv2, the Standalone app as /usr/bin/korvo with its desktop entry, icons and manual, korvo-render
# with its manual, the copyright and the changelog) and Korvo-VERSION-linux-ARCH.tar.gz (the same with an
# install.sh, for other distributions), then checks the .deb with lintian. The same commit gives the same
# bytes wherever it is built: every time stamp is the commit's (SOURCE_DATE_EPOCH), the build's folders
# are mapped out of the binaries (the "package" preset), and the archives list their files in one order,
# owned by root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022

version=$(sed -n 's/^set(KORVO_VERSION "\(.*\)")$/\1/p' cmake/KorvoIdentity.cmake)
# Debian's name of the architecture for the .deb (amd64, arm64), the processor's for the tarball (x86_64,
# aarch64).
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
cpu=$(dpkg-architecture -qDEB_HOST_GNU_CPU)
[ -n "$version" ] || { echo "error: no KORVO_VERSION in cmake/KorvoIdentity.cmake" >&2; exit 1; }
changelog_version=$(sed -n '1s/^korvo (\(.*\)) .*/\1/p' packaging/changelog)
if [ "$changelog_version" != "$version" ]; then
  echo "error: packaging/changelog begins with $changelog_version, but this is $version: add its entry" >&2
  exit 1
fi

configure package "$@"
step "Building the plug-in, the app and the tools (Release, reproducible)"
# From clean every time: an object compiled for an earlier commit keeps that commit's time stamp (JUCE
# records the build's date), and the build would not know to redo it. ccache makes it quick.
cmake --build --preset package --clean-first -j"$(nproc)" --target Korvo_VST3 Korvo_LV2 Korvo_Standalone korvo-render korvo-artwork

build=build/package
artefacts=$build/plugin/Korvo_artefacts/Release
email=$(sed -n 's/^KORVO_SUPPORT_EMAIL:STRING=//p' $build/CMakeCache.txt)
web_host=$(sed -n 's/^KORVO_WEB_HOST:STRING=//p' $build/CMakeCache.txt)
build_date=$(date -d "@$SOURCE_DATE_EPOCH" '+%B %Y')
fill_in() {
  sed -e "s|@VERSION@|$version|g" -e "s|@ARCH@|$arch|g" -e "s|@EMAIL@|$email|g" -e "s|@WEB_HOST@|$web_host|g" \
    -e "s|@DATE@|$build_date|g" "$@"
}

# The installed tree, as the .deb lays it out under /usr.
step "Laying out the installed files"
stage=$build/stage
root=$stage/deb
rm -rf "$stage"
mkdir -p "$root"/usr/{bin,lib/vst3,lib/lv2,share/applications,share/man/man1,share/doc/korvo}
cp -r "$artefacts/VST3/Korvo.vst3" "$root/usr/lib/vst3/"
cp -r "$artefacts/LV2/Korvo.lv2" "$root/usr/lib/lv2/"
cp "$artefacts/Standalone/Korvo" "$root/usr/bin/korvo"
cp "$build/tools/korvo-render" "$root/usr/bin/korvo-render"
# As Debian's own packages do: no symbol tables, no compiler notes.
find "$root/usr" -type f \( -name '*.so' -o -path '*/bin/*' \) -print0 |
  xargs -0 strip --remove-section=.comment --remove-section=.note --strip-unneeded
"$build/tools/korvo-artwork" --icons "$root/usr/share/icons/hicolor" >/dev/null
cp packaging/korvo.desktop "$root/usr/share/applications/"
fill_in packaging/korvo.1 | gzip -9n >"$root/usr/share/man/man1/korvo.1.gz"
help2man --no-info --no-discard-stderr --name="render audio files through the Korvo plug-in" \
  "$root/usr/bin/korvo-render" | gzip -9n >"$root/usr/share/man/man1/korvo-render.1.gz"
cp packaging/copyright "$root/usr/share/doc/korvo/"
fill_in packaging/changelog | gzip -9n >"$root/usr/share/doc/korvo/changelog.gz"

# Modes as Debian wants them (programs 755, everything else 644, plug-in libraries included), and the
# commit's time on every file.
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root/usr/bin/korvo" "$root/usr/bin/korvo-render"

step "Working out the runtime dependencies (dpkg-shlibdeps)"
mkdir -p "$stage/shlibdeps/debian"
printf 'Source: korvo\n\nPackage: korvo\nArchitecture: any\n' >"$stage/shlibdeps/debian/control"
mapfile -t elf_files < <(find "$PWD/$root/usr" -type f \( -name '*.so' -o -path '*/bin/*' \) | sort)
depends=$(cd "$stage/shlibdeps" && dpkg-shlibdeps -O "${elf_files[@]}" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "error: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
echo "Depends: $depends"
installed_size=$(find "$root/usr" -type f -printf '%s\n' | awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
fill_in packaging/control | sed -e "s|@DEPENDS@|$depends|" -e "s|@INSTALLED_SIZE@|$installed_size|" \
  >"$root/DEBIAN/control"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

dist=$build/dist
rm -rf "$dist"
mkdir -p "$dist"
deb=$dist/korvo_${version}_${arch}.deb
step "Packing $deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb"

# The tarball: the bundles at its top, the programs in bin/, the rest under share/, and install.sh.
tarball_name=Korvo-$version-linux-$cpu
step "Packing $dist/$tarball_name.tar.gz"
tree=$stage/tar/$tarball_name
mkdir -p "$tree/bin" "$tree/share"
cp -a "$root/usr/lib/vst3/Korvo.vst3" "$root/usr/lib/lv2/Korvo.lv2" "$tree/"
cp -a "$root/usr/bin/korvo" "$root/usr/bin/korvo-render" "$tree/bin/"
cp -a "$root/usr/share/applications" "$root/usr/share/icons" "$root/usr/share/man" "$tree/share/"
mkdir -p "$tree/share/doc/korvo"
cp -a "$root/usr/share/doc/korvo/copyright" "$root/usr/share/doc/korvo/changelog.gz" "$tree/share/doc/korvo/"
install -m 755 packaging/install.sh "$tree/install.sh"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
  -C "$stage/tar" -cf - "$tarball_name" | gzip -9n >"$dist/$tarball_name.tar.gz"

step "Checking the .deb with lintian"
lintian --fail-on error,warning --info "$deb"
echo "lintian: no error, no warning"

step "Release files"
(cd "$dist" && sha256sum -- *.deb *.tar.gz)
