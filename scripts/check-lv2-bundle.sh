#!/usr/bin/env bash
# Checks an LV2 bundle's Turtle the way an LV2 host reads it:
#  - sord_validate (Debian's sordi) against the LV2 schemas (Debian's lv2-dev) finds nothing but what
#    JUCE's generator writes for every plug-in (tests/lv2/framework-findings.txt);
#  - lv2info (Debian's lilv-utils) reads the maintainer's e-mail as a mailto: IRI, not as a file in the
#    bundle.
# Usage: scripts/check-lv2-bundle.sh PATH/TO/Korvo.lv2
set -euo pipefail
bundle=$(cd "${1:?usage: check-lv2-bundle.sh BUNDLE}" && pwd)
allowed="$(cd "$(dirname "$0")/.." && pwd)/tests/lv2/framework-findings.txt"
schemas=/usr/lib/lv2

for tool in sord_validate lv2info lv2ls; do
  command -v "$tool" >/dev/null || { echo "error: $tool is missing (Debian packages sordi, lilv-utils)" >&2; exit 1; }
done
[ -f "$schemas/core.lv2/lv2core.ttl" ] || { echo "error: no LV2 schemas in $schemas (Debian package lv2-dev)" >&2; exit 1; }
ls "$bundle"/*.ttl >/dev/null

mapfile -t schema_files < <(find "$schemas" -name '*.ttl' | sort)
report=$(sord_validate "${schema_files[@]}" "$bundle"/*.ttl 2>&1 || true)
if ! grep -q '^Found [0-9]* errors among' <<<"$report"; then
  echo "error: sord_validate gave no verdict:" >&2
  echo "$report" >&2
  exit 1
fi

# Each finding is an "error:" line and three lines naming the triple.
findings=$(grep -A3 '^error' <<<"$report" | grep -v '^--$' | paste - - - - |
  awk -F'\t' '{ sub(/^ +/, "", $3); print $1 "|" $3 }' | sort -u)
unexpected=$(grep -vxF -f <(grep -v -e '^#' -e '^$' "$allowed") <<<"$findings" || true)
if [ -n "$unexpected" ]; then
  echo "error: sord_validate finds more in $bundle than the framework's known findings:" >&2
  echo "$unexpected" >&2
  exit 1
fi

plugin=$(LV2_PATH="$(dirname "$bundle")" lv2ls | head -n1)
email=$(LV2_PATH="$(dirname "$bundle")" lv2info "$plugin" | sed -n 's/^[[:space:]]*Author Email:[[:space:]]*//p')
if [[ $email != mailto:* ]]; then
  echo "error: an LV2 host reads the maintainer's e-mail of $plugin as '$email', not as a mailto: IRI" >&2
  exit 1
fi
echo "check-lv2-bundle: $plugin: Turtle valid but for the framework's known findings; maintainer $email"
