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

say() { printf '[fresh-debian] %s\n' "$*"; }
die() {
  say "$*" >&2
  exit 1
}
source "$repo/scripts/fresh-root.sh"

[ "$(id -u)" -eq 0 ] || die "needs root (a new Debian root, a chroot and its mounts)"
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

run_in_fresh_root() {
  local number=$1 command=$2
  local root log started status seconds
  new_fresh_root
  root=$current_root
  log="$log_dir/command-$number.log"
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
