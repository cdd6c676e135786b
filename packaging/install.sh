#!/usr/bin/env bash
# Installs Korvo from this folder, for you alone or for every user of the machine, and removes it again.
#
#   ./install.sh               for you: ~/.vst3, ~/.lv2, ~/.local/bin, ~/.local/share
#   ./install.sh --system      for everyone, as root: /usr/local/lib/vst3, /usr/local/lib/lv2,
#                              /usr/local/bin, /usr/local/share
#   ./install.sh --uninstall [--system]
#                              removes exactly what that install put there, and the folders it made
#
# Hosts look for VST3 plug-ins in ~/.vst3 and /usr/local/lib/vst3, and for LV2 plug-ins in ~/.lv2 and
# /usr/local/lib/lv2, so they find Korvo at their next scan. What an install wrote is listed in
# share/korvo/installed-files under the chosen place; an install over an earlier one removes that first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

scope=user action=install
for argument in "$@"; do
  case $argument in
    --system) scope=system ;;
    --uninstall) action=uninstall ;;
    -h | --help)
      awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
      exit 0
      ;;
    *)
      echo "install.sh: unknown option '$argument' (try --help)" >&2
      exit 2
      ;;
  esac
done

if [ "$scope" = system ]; then
  vst3=/usr/local/lib/vst3 lv2=/usr/local/lib/lv2 bin=/usr/local/bin share=/usr/local/share
else
  vst3=$HOME/.vst3 lv2=$HOME/.lv2 bin=$HOME/.local/bin share=$HOME/.local/share
fi
manifest=$share/korvo/installed-files

# Removes the files, then the folders, that the manifest lists (deepest first), and the manifest itself.
uninstall() {
  [ -f "$manifest" ] || return 0
  local entry folders=()
  while IFS= read -r entry; do
    [ -d "$entry" ] || rm -f -- "$entry"
  done <"$manifest"
  [ ! -f "$manifest.folders" ] || mapfile -t folders < <(sort -r "$manifest.folders")
  rm -f -- "$manifest" "$manifest.folders"
  for entry in "${folders[@]}"; do
    rmdir -- "$entry" 2>/dev/null || true
  done
}

# Makes a folder and its missing parents, noting each one it made so that an uninstall removes it.
make_folder() {
  local folder=$1 missing=()
  while [ ! -d "$folder" ]; do
    missing+=("$folder")
    folder=$(dirname "$folder")
  done
  local i
  for ((i = ${#missing[@]} - 1; i >= 0; i--)); do
    mkdir -- "${missing[i]}"
    printf '%s\n' "${missing[i]}" >>"$folders_made"
  done
}

# Copies one file from this folder to its place, with its mode, and lists it.
place() {
  local from=$here/$1 to=$2
  make_folder "$(dirname "$to")"
  cp -p -- "$from" "$to"
  printf '%s\n' "$to" >>"$files_written"
}

# Copies a bundle (a folder) to its place, listing every file in it.
place_bundle() {
  local from=$1 to=$2 file
  while IFS= read -r file; do
    place "$from/$file" "$to/$file"
  done < <(cd "$here/$from" && find . -type f | sed 's|^\./||' | sort)
}

uninstall
if [ "$action" = uninstall ]; then
  echo "Korvo removed from the $scope places"
  exit 0
fi

files_written=$(mktemp) folders_made=$(mktemp)
trap 'rm -f "$files_written" "$folders_made"' EXIT
place_bundle Korvo.vst3 "$vst3/Korvo.vst3"
place_bundle Korvo.lv2 "$lv2/Korvo.lv2"
place bin/korvo "$bin/korvo"
place bin/korvo-render "$bin/korvo-render"
place_bundle share/icons "$share/icons"
place share/man/man1/korvo.1.gz "$share/man/man1/korvo.1.gz"
place share/man/man1/korvo-render.1.gz "$share/man/man1/korvo-render.1.gz"
# The desktop entry names the app by its full path: ~/.local/bin is not on every user's PATH.
make_folder "$share/applications"
sed "s|^Exec=korvo$|Exec=$bin/korvo|" "$here/share/applications/korvo.desktop" >"$share/applications/korvo.desktop"
printf '%s\n' "$share/applications/korvo.desktop" >>"$files_written"

make_folder "$(dirname "$manifest")"
cp -- "$files_written" "$manifest"
cp -- "$folders_made" "$manifest.folders"
echo "Korvo installed for $([ "$scope" = system ] && echo every user || echo you): $vst3/Korvo.vst3, $lv2/Korvo.lv2, $bin/korvo"
