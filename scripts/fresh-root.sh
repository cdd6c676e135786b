# Sourced by the checks that run in a fresh, minimal Debian 12 root (scripts/fresh-debian-check.sh,
# scripts/package-check.sh): the root is built once with debootstrap --variant=minbase (plus git and
# ca-certificates) and kept as a tarball in ~/.cache/korvo/fresh-debian; each check unpacks a new copy,
# which is removed, with its mounts and processes, on every way out. The caller defines say() and die()
# and needs root (debootstrap, chroot, mounts).
cache_root="${KORVO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvo}/fresh-debian"
base_tarball="$cache_root/bookworm-minbase.tar"
log_dir="$cache_root/logs"
fresh_root_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build_base_root() {
  if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
  fi
  local mirror staging
  mirror=$(bash "$fresh_root_repo/scripts/debian-mirror.sh")
  staging="$cache_root/staging"
  rm -rf --one-file-system "$staging"
  mkdir -p "$staging"
  say "building a minimal Debian 12 root from $mirror (once)"
  debootstrap --variant=minbase --include=git,ca-certificates bookworm "$staging" "$mirror"
  # A fresh Debian 12 system reads its updates and security suites too: give the root the system's sources.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    rm -f "$staging/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$staging/etc/apt/sources.list.d/"
  fi
  chroot "$staging" apt-get clean
  tar -C "$staging" -cf "$base_tarball.partial" .
  mv "$base_tarball.partial" "$base_tarball"
  rm -rf --one-file-system "$staging"
}

# The root of the command now running, for the clean-up on every exit path.
current_root=""

kill_processes_in() {
  local root=$1 pid link
  for _ in 1 2 3; do
    local found=0
    for link in /proc/[0-9]*/root; do
      pid=${link#/proc/}
      pid=${pid%/root}
      if [ "$(readlink "$link" 2>/dev/null)" = "$root" ]; then
        kill -KILL "$pid" 2>/dev/null || true
        found=1
      fi
    done
    [ $found -eq 1 ] || return 0
    sleep 1
  done
}

remove_root() {
  local root=$1
  [ -n "$root" ] && [ -d "$root" ] || return 0
  kill_processes_in "$root"
  local mount_point
  # Deepest first; a lazy unmount where a busy one refuses.
  while read -r mount_point; do
    umount "$mount_point" 2>/dev/null || umount -l "$mount_point"
  done < <(findmnt -rn -o TARGET | grep -F "$root/" | sort -r)
  if findmnt -rn -o TARGET | grep -qF "$root/"; then
    say "mounts are still under $root: left in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}

cleanup() {
  remove_root "$current_root" || true
  current_root=""
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# new_fresh_root: unpacks a new copy of the minimal root with /proc, /sys and /dev mounted and the system's
# name servers, and sets current_root to it.
new_fresh_root() {
  mkdir -p "$cache_root" "$log_dir"
  # Roots that a run killed outright (SIGKILL, a lost machine) left behind.
  local stale
  for stale in "$cache_root"/root.*; do
    [ -d "$stale" ] || continue
    [ "$stale" != "$current_root" ] || continue
    say "removing $stale, left by an earlier run" >&2
    remove_root "$stale"
  done
  [ -f "$base_tarball" ] || build_base_root >&2
  local root
  root=$(mktemp -d "$cache_root/root.XXXXXX")
  current_root=$root
  tar -C "$root" -xf "$base_tarball"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}
