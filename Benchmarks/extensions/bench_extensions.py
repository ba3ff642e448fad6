"""Listing a catalogue of 2,000 extensions: the extensions model (query,
parse, cache write, model rows) against a plain Python script that fetches and
parses the same JSON, each in its own process, served by the test catalogue
server on 127.0.0.1.

Usage: bench_extensions.py [build folder]   (needs -DTARNEL_BUILD_BENCHMARKS=ON
and the ExtensionsBenchmark target)."""
import json
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import benchmark_process as bp  # noqa: E402

COUNT = 2000
RUNS = 9
HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "Base", "Core", "Testing", "Data", "catalogue_server.py")


def catalogue(folder):
    extensions = []
    for index in range(COUNT):
        name = "Extension%04d" % index
        extensions.append({
            "_id": "%024x" % (index + 1), "file_id": "f%d" % index, "archive_name": name + ".zip",
            "meta": {"baseName": name, "revision": str(1000 + index), "app_revision": "100", "os": "linux",
                     "arch": "amd64", "dependency": "NA", "category": "Examples",
                     "description": "Extension number %d: a description of a typical length for a catalogue "
                                    "entry, with a sentence or two about what it does." % index,
                     "homepage": "https://example.org/%s" % name, "icon_url": "https://example.org/%s.png" % name,
                     "repository_url": "https://example.org/%s.git" % name, "repository_type": "git",
                     "contributors": "A. Author (Somewhere), B. Author (Elsewhere)",
                     "screenshots": "https://example.org/%s-1.png" % name, "app_id": "x"},
            "updated": "2026-12-01T10:00:00Z", "created": "2026-11-01T10:00:00Z", "folderId": "f",
            "size": 123456})
    path = os.path.join(folder, "catalogue.json")
    with open(path, "w") as handle:
        json.dump({"mode": "normal", "extensions": extensions}, handle)
    names = os.path.join(folder, "names.txt")
    with open(names, "w") as handle:
        handle.write("\n".join(e["meta"]["baseName"] for e in extensions))
    return path, names


def main():
    program = bp.built_program("ExtensionsBenchmark")
    with tempfile.TemporaryDirectory() as folder:
        config, names = catalogue(folder)
        server = subprocess.Popen([sys.executable, SERVER, config], stdout=subprocess.PIPE, text=True)
        try:
            url = "http://127.0.0.1:%s" % server.stdout.readline().split()[1]
            ours_command = [program, url, names]
            plain_command = [sys.executable, os.path.join(HERE, "plain_listing.py"), url]
            for command in (ours_command, plain_command):
                first = bp.run_measured(command)
                if "extensions: %d" % COUNT not in first.output:
                    raise SystemExit("unexpected output:\n" + first.output)
            # Each side in turn, so that the machine's load falls on both alike;
            # the listing time is the one each program prints.
            ours_runs, plain_runs = bp.alternated(RUNS, lambda: bp.run_measured(ours_command),
                                                  lambda: bp.run_measured(plain_command))
            inside_ours = statistics.median(bp.printed_value(run.output, "seconds", ours_command) for run in ours_runs)
            inside_plain = statistics.median(bp.printed_value(run.output, "seconds", plain_command)
                                             for run in plain_runs)
            ours, plain = bp.median_run(ours_runs), bp.median_run(plain_runs)
            wall, cpu, memory = bp.ratios(ours, plain)
            print("listing %d extensions (medians of %d runs)" % (COUNT, RUNS))
            print("  ours:  %.3f s (listing %.3f s), cpu %.3f s, peak %.1f MiB" %
                  (ours.seconds, inside_ours, ours.cpu_seconds, ours.peak_mib))
            print("  plain: %.3f s (listing %.3f s), cpu %.3f s, peak %.1f MiB" %
                  (plain.seconds, inside_plain, plain.cpu_seconds, plain.peak_mib))
            print("whole process: ratio time %.2f, cpu %.2f, peak memory %.2f" % (wall, cpu, memory))
            print("ratio listing time: %.2f" % (inside_ours / inside_plain))
        finally:
            server.kill()
            server.wait()


if __name__ == "__main__":
    main()
