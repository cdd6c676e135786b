#!/usr/bin/env bash
# The committed artwork is what the drawing code draws: runs the generator into a scratch folder and
# compares every picture at both resolutions, and both contact sheets, with the committed files byte for
# byte. A change to the drawing code must come with its regenerated images.
#   check-artwork-reproducible.sh KORVO_ARTWORK SOURCE_FOLDER
set -euo pipefail
generator=$1
source_folder=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$scratch" && "$generator" artwork docs/artwork-contact-sheet.png >/dev/null)
status=0
compare() {
  if ! cmp -s "$scratch/$1" "$source_folder/$1"; then
    echo "$1 differs from what tools/artwork draws (regenerate it: see artwork/README.md)"
    status=1
  fi
}
drawn=0
for image in "$scratch"/artwork/*.png; do
  compare "artwork/$(basename "$image")"
  drawn=$((drawn + 1))
done
compare docs/artwork-contact-sheet.png
compare docs/artwork-contact-sheet@2x.png
if [ "$drawn" -ne 56 ]; then
  echo "the generator drew $drawn images, not 28 at each of two resolutions"
  status=1
fi
exit "$status"
