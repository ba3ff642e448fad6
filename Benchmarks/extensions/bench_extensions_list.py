"""Opening the list of managed extensions (the Manage Extensions page) on
2,000 and 10,000 bookmarked extensions, against a plain QListWidget of the
same rows (icon, name and state), each in its own process, on the offscreen
platform. Each program prints the time from before its list is made to the
end of the list's first paint.

Usage: bench_extensions_list.py [build folder]   (needs
-DTARNEL_BUILD_BENCHMARKS=ON and the ExtensionsListBenchmark and
PlainListBenchmark targets)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import benchmark_process as bp  # noqa: E402

COUNTS = [2000, 10000]


def main():
    ours = bp.built_program("ExtensionsListBenchmark")
    plain = bp.built_program("PlainListBenchmark")
    os.environ["QT_QPA_PLATFORM"] = "offscreen"
    bp.compare_over_counts("opening the list", "extensions", "s", COUNTS,
                           lambda count: [ours, str(count)], lambda count: [plain, str(count)])


if __name__ == "__main__":
    main()
