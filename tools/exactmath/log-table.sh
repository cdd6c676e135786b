#!/usr/bin/env bash
# Prints the 1/c, log(c) table of dsp/ExactLog10.cpp as the C library on this machine holds it (glibc's
# log table, 128 entries of two doubles), read with gdb from the installed libm's symbol table.
set -euo pipefail
command -v gdb >/dev/null || { echo "error: needs gdb (Debian package gdb)" >&2; exit 1; }
libm=$(ldconfig -p | awk '/libm\.so\.6 .*x86-64/ { print $NF; exit }')
gdb -batch -ex 'x/256gx (char *) &__log_data + 144' "$libm" |
  sed 's/^[^:]*://' | tr -s ' \t' '\n' | grep '^0x' | paste -d' ' - - - - |
  awk '{ printf "    %s, %s, %s, %s,\n", $1, $2, $3, $4 }'
