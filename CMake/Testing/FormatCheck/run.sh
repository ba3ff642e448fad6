#!/usr/bin/env bash
# The format check itself: in a folder of its own with the project's
# .clang-format, a file laid out otherwise fails the check and is named;
# after --fix the check passes.
#   run.sh <source folder> <work folder>
set -euo pipefail
source="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/sub"
cp "$source/.clang-format" "$work/"
printf 'int  main( ) {return 0;}\n' >"$work/sub/bad.cxx"
printf 'int good()\n{\n  return 1;\n}\n' >"$work/good.h"
if output="$("$source/scripts/check-format.sh" "$work" 2>&1)"; then
  echo "FAIL: a misformatted file passed the check: $output"
  exit 1
fi
case "$output" in
  *"1 file(s)"*"sub/bad.cxx"*) ;;
  *)
    echo "FAIL: the check did not name the one misformatted file: $output"
    exit 1
    ;;
esac
"$source/scripts/check-format.sh" --fix "$work"
"$source/scripts/check-format.sh" "$work"
grep -q '^int main()$' "$work/sub/bad.cxx" || { echo "FAIL: --fix did not lay out the file"; exit 1; }
echo "PASS"
