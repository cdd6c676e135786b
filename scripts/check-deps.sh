#!/usr/bin/env bash
# Checks that everything the build, the tests and our tools take from outside the repository comes from a
# package that scripts/install-deps.sh installs, so that the README's commands keep working on a fresh
# Debian 12 and not only on a machine that happens to carry more packages. It looks at what the tracked
# files name and asks dpkg which package owns it:
#  - every absolute path under /usr written in a source, script or CMake file (a font, a schema, a loader);
#  - every program that a shell script names (a word that is a program on PATH) or a CMake file runs;
#  - every pkg-config module that CMake looks up.
# An owner passes when a fresh machine has it once install-deps.sh has run: in every minimal Debian 12
# root, listed, or a dependency of a listed package. Anything else fails, with the file that uses it and
# the package it comes from.
#
#   bash scripts/check-deps.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# What a fresh machine has after the README's commands: a minimal Debian 12 root (its Essential and
# Priority required packages, and apt), then the listed packages with everything they depend on
# (install-deps.sh installs without recommends, so dependencies are exactly what comes along).
mapfile -t listed < <(bash scripts/install-deps.sh --list)
mapfile -t base < <(dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }')
declare -A present=()
while IFS= read -r package; do present[$package]=1; done < <(apt-cache depends --recurse --installed --no-recommends \
  --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances "${listed[@]}" "${base[@]}" apt 2>/dev/null \
  | grep -v '^ ')

# Words in scripts that are programs here but that we never run: prose that happens to match a program
# some package installs.
ignored_words=" as editor ex file make more size time view watch write "

failures=()
fail() { failures+=("$*"); }

# owners PATH: the packages that dpkg says own the path, one a line, without architecture.
owners() {
  dpkg-query -S "$1" 2>/dev/null | sed 's/: .*//' | tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u
}

# check_owned PATH USED_BY: one of the path's owners must be on a fresh machine. Debian 12 merges /bin
# into /usr/bin while dpkg still knows many programs under /bin, and a symlink may be owned by another
# package than its target, so the path is asked as written, under /bin, and resolved.
declare -A checked=()
check_owned() {
  local path=$1 used_by=$2 found="" candidate owner
  [ -z "${checked[$path]:-}" ] || { [ "${checked[$path]}" = ok ] || fail "$path (used by $used_by) ${checked[$path]}"; return; }
  for candidate in "$path" "${path/#\/usr\/bin\//\/bin\/}" "${path/#\/usr\/sbin\//\/sbin\/}" "$(readlink -f "$path")"; do
    found=$(owners "$candidate") && [ -n "$found" ] && break
  done
  if [ -z "$found" ]; then
    checked[$path]="belongs to no installed package: install it and add its package to scripts/install-deps.sh"
  else
    checked[$path]="comes from $(echo "$found" | tr '\n' ' ')which scripts/install-deps.sh does not install"
    for owner in $found; do
      [ -z "${present[$owner]:-}" ] || checked[$path]=ok
    done
  fi
  [ "${checked[$path]}" = ok ] || fail "$path (used by $used_by) ${checked[$path]}"
}

# Absolute paths written in tracked files (documentation aside: it may name paths of other systems). A
# path under a variable ("$root/usr/...") is in a folder of ours, and one naming Korvo is where the
# packages install Korvo itself: neither comes from another package.
while IFS= read -r hit; do
  file=${hit%%:*}
  path=${hit#*:}
  case $path in [A-Za-z0-9_}]/*) continue ;; esac
  path=/${path#*/}
  case $path in *[Kk]orvo*) continue ;; esac
  path=${path%/}
  path=${path%.}
  case $path in /usr/local* | /usr/bin/env) continue ;; esac
  # The toolchain's multiarch pkg-config folder exists only once the :arm64 -dev packages are installed.
  case $path in /usr/lib/aarch64-linux-gnu/*) continue ;; esac
  check_owned "$path" "$file"
done < <(git grep -oIE '(^|.)/usr/[A-Za-z0-9_.+@/-]*[A-Za-z0-9]' -- ':!*.md' ':!docs' | sort -u)

# Programs a shell script names (comments, paths, checked above, and variables aside), and programs a
# CMake file runs (after COMMAND) or looks for (find_program). Two sets of scripts are left out: the exact
# maths' table scripts, run by hand with gdb on the machine whose C library they read, which say so; and
# the fresh-root helper of the fresh-Debian and package checks, which installs debootstrap itself.
words_in_script() {
  sed -E 's/(^|[[:space:]])#.*//; s#[^[:space:]"]*/[^[:space:]"]*##g; s/\$\{?[A-Za-z_][A-Za-z0-9_]*//g;
    s/(^|[^A-Za-z0-9_])[A-Za-z_][A-Za-z0-9_]*=/\1/g' "$1" | grep -oE '[A-Za-z][A-Za-z0-9_+-]*[A-Za-z0-9]'
}
programs_in_cmake() {
  sed -E 's/(^|[[:space:]])#.*//' "$1" |
    grep -oE '(COMMAND|find_program\([A-Za-z0-9_]+)[[:space:]]+[A-Za-z][A-Za-z0-9_+.-]*' | awk '{ print $NF }'
}
while IFS= read -r file; do
  case $file in
    *.cmake | *CMakeLists.txt) lister=programs_in_cmake ;;
    *) lister=words_in_script ;;
  esac
  while IFS= read -r word; do
    case $ignored_words in *" $word "*) continue ;; esac
    program=$(type -P "$word" 2>/dev/null) || continue
    check_owned "$program" "$file"
  done < <("$lister" "$file" | sort -u)
done < <(git ls-files '*.sh' '.ci/run' '*.cmake' '*CMakeLists.txt' ':!tools/exactmath' ':!scripts/fresh-root.sh')

# pkg-config modules that CMake looks up.
while IFS= read -r hit; do
  file=${hit%%:*}
  for module in ${hit#*IMPORTED_TARGET}; do
    module=${module%)}
    pc=$(pkg-config --path "$module" 2>/dev/null) || {
      fail "pkg-config module $module (used by $file) is not installed: add its -dev package to scripts/install-deps.sh"
      continue
    }
    check_owned "$pc" "$file"
  done
done < <(git grep -IE 'pkg_check_modules\(' -- '*.cmake' '*CMakeLists.txt')

if [ ${#failures[@]} -gt 0 ]; then
  printf 'error: %s\n' "${failures[@]}" | sort -u >&2
  exit 1
fi
echo "every outside file, program and pkg-config module comes from a package that scripts/install-deps.sh installs"
