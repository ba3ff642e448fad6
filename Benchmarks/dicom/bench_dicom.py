#!/usr/bin/python3.11
"""DICOM: the application's database import and series loading against the
plain programs a user would write.

Cases (each side a process of its own, alternating, several runs):
  import   a folder of 2,000 single-frame files (128 x 128) imported into a
           fresh DICOM database with tag indexing, files linked
           (DICOMBenchmark import) against a script that reads the same
           tags with pydicom into an SQLite file (import_pydicom.py);
  load     a series examined and read as a volume as the DICOM module does
           (DICOMBenchmark load: which files make a volume, in which order,
           then the module's reader) against the image toolkit's series file
           names and series reader with its DICOM IO (DICOMSeriesPlain), for
           181 slices of 217 x 181 and 300 slices of 512 x 512 (16 bits):
           the first load of the process and a repeated one;
  in the application
           the same 181 slices from the application's DICOM database, with
           the DICOM module's panel open as a user opens it (Tarnel with
           app_load.py): its first examination of the session against the
           plain program's series file names, and its first and repeated
           load (examination, read, volume node and data tree items)
           against the plain program's loads;
  browse   the DICOM browser's patients, studies and series tables over a
           database of 40,000 patients (one study of one series each),
           filled and drawn (DICOMBrowserBenchmark browse), and brought up to
           date again with the database unchanged, against a QSqlQueryModel
           per table in a QTableView (DICOMBrowsePlain: its first fill, and
           its three queries run again);
  app browse
           the same database as the application's, the DICOM module's panel
           entered as a user enters it (Tarnel with app_browse.py), and
           entered again after another module, against the same plain
           program's fill and repeated queries;
  first load in a fresh program
           the same series from a database made before, loaded by a script
           as soon as the program has started (without the module's panel,
           which readies the loading while the user looks at it): the first
           load with every first use it makes (the Python classes the DICOM
           plug-ins use imported, the DICOM libraries loaded) and a repeated
           one, against the plain program's first and repeated loads.
For each case: the medians of the whole process (start-up included) and of
the work each program times itself, and the ratios ours / plain of the wall
time, the work time and the peak memory (for the cases in the application,
a process that also holds the application's libraries and views, and, when
the script has no display of its own, the virtual display started for it).
The last line gives the ratios, one per case.

Usage: bench_dicom.py [--build-dir DIR] [--runs N] [--jobs N] [--cases NAME,...]
(--cases: some of import, load 181, load 300, app examine, app load, fresh
load, browse, app browse; all by default).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import alternated, medians, printed_value, run_measured  # noqa: E402


def build(build_dir, jobs):
    subprocess.run(["cmake", "-DTARNEL_BUILD_BENCHMARKS=ON", build_dir], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "DICOMBenchmark", "DICOMSeriesPlain",
                    "DICOMBrowserBenchmark", "DICOMBrowsePlain", "Tarnel"], check=True, stdout=subprocess.DEVNULL)
    binaries = os.path.join(build_dir, "bin")
    return tuple(os.path.join(binaries, name) for name in ("DICOMBenchmark", "DICOMSeriesPlain",
                                                           "DICOMBrowserBenchmark", "DICOMBrowsePlain", "Tarnel"))


def measure(command, keys, before=None, environment=None):
    """Wall time (s), peak memory (KiB) and, per key, the work time the
    program printed."""
    if before:
        before()
    run = run_measured(command, environment)
    return (run.seconds, run.peak_kib) + tuple(printed_value(run.output, key, command) for key in keys)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--cases", default="", help="the cases to run (names separated by commas)")
    args = parser.parse_args()
    ours, plain, browser, browse_plain, program = build(os.path.abspath(args.build_dir), args.jobs)
    python = "/usr/bin/python3.11"
    here = os.path.dirname(os.path.abspath(__file__))
    work = tempfile.mkdtemp(prefix="bench-dicom-")
    results = []
    try:
        files = os.path.join(work, "files")
        small = os.path.join(work, "series181")
        large = os.path.join(work, "series300")
        for folder, size in ((files, ("128", "128", "2000")), (small, ("181", "217", "181")),
                             (large, ("512", "512", "300"))):
            os.makedirs(folder)
            subprocess.run([ours, "generate", folder] + list(size), check=True, stdout=subprocess.DEVNULL)
        ours_db = os.path.join(work, "ours.sql")
        plain_db = os.path.join(work, "plain.sql")
        app_db = os.path.join(work, "app-database")
        home = os.path.join(work, "home")
        os.makedirs(home)

        def fresh(path):
            def remove():
                if os.path.isdir(path):
                    shutil.rmtree(path)
                elif os.path.exists(path):
                    os.remove(path)
            return remove

        def application(mode):
            environment = dict(os.environ, HOME=home, BENCH_DICOM_SERIES=small, BENCH_DICOM_DATABASE=app_db,
                               BENCH_DICOM_MODE=mode, LIBGL_ALWAYS_SOFTWARE="1")
            display = [] if os.environ.get("DISPLAY") else ["xvfb-run", "-a", "-s", "-screen 0 1600x1000x24"]
            return display + [program, "--testing", "--disable-settings", "--no-splash", "--python-script",
                              os.path.join(here, "app_load.py")], environment

        examine_command, examine_environment = application("examine")
        load_command, load_environment = application("load")
        fresh_command, fresh_environment = application("fresh")
        fresh_db = os.path.join(work, "fresh-database")
        fresh_environment["BENCH_DICOM_DATABASE"] = fresh_db
        prepare_environment = dict(fresh_environment, BENCH_DICOM_MODE="prepare")
        run_measured(fresh_command, prepare_environment)
        # 40,000 patients, written through the database's own insert.
        browse_db = os.path.join(work, "browse-database")
        os.makedirs(browse_db)
        browse_file = os.path.join(browse_db, "ctkDICOM.sql")
        run_measured([browser, "database", browse_file, "40000"], dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        display = [] if os.environ.get("DISPLAY") else ["xvfb-run", "-a", "-s", "-screen 0 1600x1000x24"]
        browse_command = display + [browser, "browse", browse_file]
        browse_plain_command = display + [browse_plain, browse_file]
        app_browse_command, app_browse_environment = application("browse")
        app_browse_command[-1] = os.path.join(here, "app_browse.py")
        app_browse_environment["BENCH_DICOM_DATABASE"] = browse_db
        # name, ours (command, environment, before), plain (command, before),
        # rows: (label, our key, plain key)
        pairs = [
            ("import", ([ours, "import", files, ours_db], None, fresh(ours_db)),
             ([python, os.path.join(here, "import_pydicom.py"), files, plain_db], fresh(plain_db)),
             [("import 2000 files", "import", "import")]),
            ("load 181", ([ours, "load", small], None, None), ([plain, "load", small], None),
             [("181 slices, first", "load", "load"), ("181 slices, repeated", "repeated", "repeated")]),
            ("load 300", ([ours, "load", large], None, None), ([plain, "load", large], None),
             [("300 slices, first", "load", "load"), ("300 slices, repeated", "repeated", "repeated")]),
            ("app examine", (examine_command, examine_environment, fresh(app_db)), ([plain, "load", small], None),
             [("app: examine, first", "examine", "scan")]),
            ("app load", (load_command, load_environment, fresh(app_db)), ([plain, "load", small], None),
             [("app: 181, first", "load", "load"), ("app: 181, repeated", "repeated", "repeated")]),
            ("fresh load", (fresh_command, fresh_environment, None), ([plain, "load", small], None),
             [("fresh: 181, first", "load", "load"), ("fresh: 181, repeated", "repeated", "repeated")]),
            ("browse", (browse_command, None, None), (browse_plain_command, None),
             [("browse 40000: fill", "fill", "fill"), ("browse 40000: again", "again", "again")]),
            ("app browse", (app_browse_command, app_browse_environment, None), (browse_plain_command, None),
             [("app: enter 40000", "enter", "fill"), ("app: enter again", "again", "again")]),
        ]
        print("%-22s %8s %8s %6s %8s %8s %6s %8s %8s %6s" % ("case", "ours s", "plain s", "time", "ours w", "plain w",
                                                             "work", "oursMiB", "plainMiB", "memory"))
        chosen = [name.strip() for name in args.cases.split(",") if name.strip()]
        for name, (ours_command, ours_environment, ours_before), (plain_command, plain_before), rows in pairs:
            if chosen and name not in chosen:
                continue
            ours_keys = [row[1] for row in rows]
            plain_keys = [row[2] for row in rows]

            def ours_side():
                return measure(ours_command, ours_keys, ours_before, ours_environment)

            def plain_side():
                return measure(plain_command, plain_keys, plain_before)

            # Warm the file cache.
            ours_side()
            plain_side()
            ours_runs, plain_runs = alternated(args.runs, ours_side, plain_side)
            o = medians(ours_runs)
            p = medians(plain_runs)
            for index, (label, _, _) in enumerate(rows):
                row = (o[0] / p[0], o[2 + index] / p[2 + index], o[1] / p[1])
                print("%-22s %8.3f %8.3f %6.2f %8.3f %8.3f %6.2f %8.1f %8.1f %6.2f" % (
                    label, o[0], p[0], row[0], o[2 + index], p[2 + index], row[1], o[1] / 1024.0, p[1] / 1024.0,
                    row[2]), flush=True)
                results.append("%s: time %.2f, work %.2f, memory %.2f" % ((label,) + row))
        print("ratios ours/plain: " + "; ".join(results))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
