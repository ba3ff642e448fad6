#!/bin/sh
# Subject hierarchy model and tree view against a plain QStandardItemModel
# (QTreeView, recursively filtering QSortFilterProxyModel) of the same tree:
# one ratio (ours / baseline) per case, time and peak memory, then the growth
# of building from 1,000 to 10,000 items (linear: 10).
# Usage: run.sh <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)
set -e
build="${1:-build}"
program="$build/bin/SubjectHierarchyBenchmark"
[ -x "$program" ] || { echo "run.sh: $program not found (build the SubjectHierarchyBenchmark target)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
# The best of three runs: "<ms> <KiB>".
best() {
  for run in 1 2 3; do "$program" "$1" "$2" | sed 's/.*: \([0-9.]*\) ms \([0-9]*\) KiB/\1 \2/'; done | sort -g | head -1
}
ratio() { /usr/bin/python3.11 -c "print('%.2f' % ($1 / $2))"; }
for case in "model 1000" "model 10000" "view 1000" "view 10000" "filter 10000"; do
  set -- $case
  ours=$(best "$1" "$2")
  base=$(best "baseline-$1" "$2")
  ours_ms=${ours% *}; ours_kib=${ours#* }
  base_ms=${base% *}; base_kib=${base#* }
  echo "$1 $2 items: $ours_ms ms / $base_ms ms = $(ratio "$ours_ms" "$base_ms") (time), $ours_kib KiB / $base_kib KiB = $(ratio "$ours_kib" "$base_kib") (peak memory)"
done
small=$(best model 1000); large=$(best model 10000)
echo "model building, 10000 / 1000 items: $(ratio "${large% *}" "${small% *}")"
small=$(best view 1000); large=$(best view 10000)
echo "view building, 10000 / 1000 items: $(ratio "${large% *}" "${small% *}")"
