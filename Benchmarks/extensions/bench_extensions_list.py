"""Opening the list of managed extensions (the Manage Extensions page) on
2,000 and 10,000 bookmarked extensions, and on as many installed ones (a
folder of their description files, which the plain program reads too),
against a plain QListWidget of the same rows (icon, name and state), each in
its own process, on the offscreen platform. Each program prints the time
from before its list is made to the end of the list's first paint.

Usage: bench_extensions_list.py [build folder]   (needs
-DTARNEL_BUILD_BENCHMARKS=ON and the ExtensionsListBenchmark and
PlainListBenchmark targets)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import benchmark_process as bp  # noqa: E402

COUNTS = [2000, 10000]


def description_files(folder, count):
    """The description file of each of count installed extensions."""
    os.makedirs(folder)
    for index in range(count):
        name = "Extension%05d" % index
        with open(os.path.join(folder, name + ".tnlext"), "w") as handle:
            handle.write("extensionname %s\nrevision 1\nupdated 2026-12-01T10:00:00Z\n"
                         "description Extension %s, installed for the benchmark.\n"
                         "tarnel_revision 100\nos linux\narch amd64\ninstalled true\nenabled true\n" % (name, name))
    return folder


def main():
    ours = bp.built_program("ExtensionsListBenchmark")
    plain = bp.built_program("PlainListBenchmark")
    os.environ["QT_QPA_PLATFORM"] = "offscreen"
    bp.compare_over_counts("opening the list of bookmarked", "extensions", "s", COUNTS,
                           lambda count: [ours, str(count)], lambda count: [plain, str(count)])
    with tempfile.TemporaryDirectory() as top:
        folders = {count: description_files(os.path.join(top, str(count)), count) for count in COUNTS}
        bp.compare_over_counts("opening the list of installed", "extensions", "s", COUNTS,
                               lambda count: [ours, str(count), "installed", folders[count]],
                               lambda count: [plain, str(count), "installed", folders[count]])


if __name__ == "__main__":
    main()
