#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says
# (clang-format 14, the one Debian 12 has). Prints the files that are not and
# exits non-zero; `scripts/check-format.sh --fix` lays them out instead.
#   scripts/check-format.sh [--fix] [top folder]
set -euo pipefail

fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
top="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
cd "$top"
format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" >/dev/null 2>&1; then
  echo "check-format: $format not found (Debian package clang-format)" >&2
  exit 2
fi
version="$("$format" --version)"
case "$version" in
  *"version 14."*) ;;
  *)
    echo "check-format: the layout is that of clang-format 14; $format is: $version" >&2
    exit 2
    ;;
esac

# The files of the project: those git knows when the top folder is a
# checkout's top, or else every C++ file below it but build folders.
list() {
  if [ "$(git -C "$top" rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
    git -C "$top" ls-files -z -- '*.h' '*.cxx' '*.cpp' '*.txx' '*.hxx'
  else
    find . \( -name 'build*' -o -name '.git' \) -prune -o -type f \
      \( -name '*.h' -o -name '*.cxx' -o -name '*.cpp' -o -name '*.txx' -o -name '*.hxx' \) -print0
  fi
}

jobs="$(nproc)"
if [ "$fix" -eq 1 ]; then
  list | xargs -0 -r -n 50 -P "$jobs" "$format" -i --style=file
  exit 0
fi
# A file is listed when clang-format would change it.
files="$(list | xargs -0 -r -n 20 -P "$jobs" sh -c \
  'for f; do "$0" --style=file "$f" | cmp -s - "$f" || printf "%s\n" "$f"; done' "$format" | sort)"
if [ -n "$files" ]; then
  count="$(printf '%s\n' "$files" | grep -c .)"
  echo "check-format: $count file(s) are not laid out as .clang-format says (scripts/check-format.sh --fix lays them out):" >&2
  printf '%s\n' "$files" | head -n 50 >&2
  exit 1
fi
echo "check-format: every C++ file is laid out as .clang-format says"
