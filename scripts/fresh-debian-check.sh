#!/usr/bin/env bash
# Checks the README's promise the way a new user meets it: each of the README's two set-up commands runs
# in its own fresh, minimal Debian 12 root (debootstrap --variant=minbase, plus git and ca-certificates),
# in a clone of the committed main, as root and with no standard input. Prints PASS or FAIL, the wall
# time and the tail of the log for each. Not part of CI: it takes about as long as the test command.
#
#   bash scripts/fresh-debian-check.sh [1] [2]     (default: both commands, in README order)
#
# Needs root (debootstrap, chroot, mounts). The minimal root is built once and kept as a tarball in
# ~/.cache/korvo/fresh-debian; each command gets a new copy of it, which is removed afterwards. Logs stay in
# ~/.cache/korvo/fresh-debian/logs.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cache_root="${KORVO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvo}/fresh-debian"
base_tarball="$cache_root/bookworm-minbase.tar"
log_dir="$cache_root/logs"

say() { printf '[fresh-debian] %s\n' "$*"; }
die() {
  say "$*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot and mounts)"
git -C "$repo" rev-parse --verify -q main >/dev/null || die "no branch main in $repo"

# The README's commands: the first line of each of the first two code blocks of its set-up section.
mapfile -t readme_commands < <(awk '
  /^## Set-up/ { in_setup = 1; next }
  /^## / { in_setup = 0 }
  in_setup && /^```/ { in_block = !in_block; taken = 0; next }
  in_setup && in_block && !taken { print; taken = 1 }
' "$repo/README.md" | head -n 2)
[ ${#readme_commands[@]} -eq 2 ] || die "cannot find the two set-up commands in README.md"

wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(1 2)

build_base_root() {
  if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
  fi
  local mirror staging
  mirror=$(bash "$repo/scripts/debian-mirror.sh")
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

run_in_fresh_root() {
  local number=$1 command=$2
  local root log started status seconds
  root=$(mktemp -d "$cache_root/root.XXXXXX")
  current_root=$root
  log="$log_dir/command-$number.log"
  tar -C "$root" -xf "$base_tarball"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  git clone -q --branch main "$repo" "$root/root/korvo"

  say "command $number: $command (log: $log)"
  started=$(date +%s)
  # A display number of its own: the abstract X socket is shared with the system outside the root. The
  # command runs in the background so that an interrupt reaches the clean-up at once, not when it ends.
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    KORVO_DISPLAY_NUMBER=197 bash -c "cd /root/korvo && $command" </dev/null >"$log" 2>&1 &
  status=0
  wait $! || status=$?
  seconds=$(($(date +%s) - started))
  if [ $status -eq 0 ]; then
    results+=("PASS  command $number ($command): $((seconds / 60)) min $((seconds % 60)) s")
  else
    results+=("FAIL  command $number ($command): exit $status after $((seconds / 60)) min $((seconds % 60)) s")
  fi
  say "${results[-1]}; the log ends with:"
  tail -n 25 "$log" | sed 's/^/    /'
  cleanup
}

mkdir -p "$cache_root" "$log_dir"
# Roots that a run killed outright (SIGKILL, a lost machine) left behind.
for stale in "$cache_root"/root.*; do
  [ -d "$stale" ] || continue
  say "removing $stale, left by an earlier run"
  remove_root "$stale"
done
[ -f "$base_tarball" ] || build_base_root
say "checking main at $(git -C "$repo" rev-parse --short main)"

results=()
for number in "${wanted[@]}"; do
  case $number in
    1 | 2) run_in_fresh_root "$number" "${readme_commands[$((number - 1))]}" ;;
    *) die "unknown command number '$number' (1 or 2)" ;;
  esac
done

echo
printf '%s\n' "${results[@]}"
! printf '%s\n' "${results[@]}" | grep -q '^FAIL'
