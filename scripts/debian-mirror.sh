#!/usr/bin/env bash
# Prints the Debian mirror the system's own apt sources use, so that our private apt set-ups (the JUCE
# source fetch, the minimal Debian root) read from the same place and no host is written into the
# repository.
set -euo pipefail

mirror=""
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
  mirror=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
fi
if [ -z "$mirror" ]; then
  echo "[debian-mirror] cannot find the Debian mirror in the system's apt sources" >&2
  exit 1
fi
echo "$mirror"
