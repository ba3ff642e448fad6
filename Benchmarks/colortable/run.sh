#!/bin/sh
# Colour table view, entry edit and colour picker against a plain QStandardItemModel
# (QTableView; QListView in icon mode) of the same entries:
# one ratio (ours / baseline) per case, time and peak memory, then the growth
# of showing the table from 1,500 to 15,000 entries (linear: 10).
# Usage: run.sh <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)
set -e
build="${1:-build}"
program="$build/bin/ColorTableBenchmark"
[ -x "$program" ] || { echo "run.sh: $program not found (build the ColorTableBenchmark target)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
# The best of three runs: "<ms> <KiB>".
# The best of three runs: "<ms> <KiB> <process s>", the process time taken
# around the whole program (start-up included).
best() {
  for run in 1 2 3; do
    start=$(date +%s.%N)
    line=$("$program" "$1" "$2" | sed 's/.*: \([0-9.]*\) ms \([0-9]*\) KiB/\1 \2/')
    end=$(date +%s.%N)
    echo "$line $(/usr/bin/python3.11 -c "print('%.3f' % ($end - $start))")"
  done | sort -g | head -1
}
ratio() { /usr/bin/python3.11 -c "print('%.2f' % ($1 / $2))"; }
for case in "table 1500" "table 15000" "edit 15000" "picker 15000"; do
  set -- $case
  ours=$(best "$1" "$2")
  base=$(best "baseline-$1" "$2")
  name="$1 $2 entries"
  set -- $ours; ours_ms=$1; ours_kib=$2; ours_s=$3
  set -- $base; base_ms=$1; base_kib=$2; base_s=$3
  echo "$name: $ours_ms ms / $base_ms ms = $(ratio "$ours_ms" "$base_ms") (time), $ours_s s / $base_s s = $(ratio "$ours_s" "$base_s") (process time with start-up), $ours_kib KiB / $base_kib KiB = $(ratio "$ours_kib" "$base_kib") (peak memory)"
done
set -- $(best table 1500); small=$1
set -- $(best table 15000); large=$1
echo "table showing, 15000 / 1500 entries: $(ratio "$large" "$small")"
