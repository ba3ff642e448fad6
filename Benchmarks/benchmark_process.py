"""Runs benchmark processes and measures them (shared by the benchmark scripts).

Every script measures its programs here, so that both sides of a comparison
are timed the same way: the wall time from just before the process is started
until it has been waited for, its processor time (user and system, every
thread) and its peak resident memory, all from the kernel's account of the
finished process.

A child's peak memory can count the memory its parent held when it was
started: scripts that would hold large data make it in a process of their own.
"""
import collections
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


class Run(collections.namedtuple("Run", "output seconds cpu_seconds peak_kib")):
    """One finished process: its standard output (text), wall time and
    processor time in seconds and peak resident memory in KiB."""
    __slots__ = ()

    @property
    def peak_mib(self):
        return self.peak_kib / 1024.0


def run_measured(command, environment=None):
    """Runs command (a list) with the given environment (None: this one's) and
    returns its Run. Stops the script with the program's output when it
    fails."""
    with tempfile.TemporaryFile() as output, tempfile.TemporaryFile() as error:
        start = time.monotonic()
        process = subprocess.Popen(command, stdout=output, stderr=error, env=environment)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.monotonic() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        output.seek(0)
        error.seek(0)
        text = output.read().decode(errors="replace")
        if process.returncode != 0:
            raise SystemExit("failed (%d): %s\n%s%s" % (process.returncode, " ".join(command), text,
                                                        error.read().decode(errors="replace")))
    return Run(text, elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss)


def built_program(name):
    """The program name in the bin folder of the build folder that is the
    script's first argument ("build" when there is none). Stops the script
    when it has not been built."""
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    program = os.path.join(build, "bin", name)
    if not os.access(program, os.X_OK):
        raise SystemExit("%s: %s not found (build the %s target)" % (os.path.basename(sys.argv[0]), program, name))
    return program


def fastest_printed(command, pattern, environment=None, runs=3):
    """Runs command runs times and keeps the run whose output has the least
    time in the first group of pattern (see printed_fields()). Returns that
    run's groups, as printed, and its Run."""
    measured = []
    for _ in range(runs):
        run = run_measured(command, environment)
        measured.append((printed_fields(run.output, pattern, command), run))
    return min(measured, key=lambda fields_run: float(fields_run[0][0]))


def run_measured_replacing(command, output, environment=None):
    """run_measured() for a program that writes the file output (one of its
    arguments), made to write the way a careful tool does: into a new
    temporary folder beside output, the finished file then renamed over it.
    The wall time covers the folder, the run and the rename."""
    start = time.monotonic()
    folder = tempfile.mkdtemp(prefix="." + os.path.basename(output) + ".writing-", dir=os.path.dirname(output))
    written = os.path.join(folder, os.path.basename(output))
    run = run_measured([written if word == output else word for word in command], environment)
    os.rename(written, output)
    os.rmdir(folder)
    return run._replace(seconds=time.monotonic() - start)


def alternated(runs, *sides):
    """Calls each side (a function of no arguments, usually measuring one
    process) in turn, runs times over, so that a change in the machine's load
    falls on every side alike. Returns the list of results of each side."""
    results = [[] for _ in sides]
    for _ in range(runs):
        for result, side in zip(results, sides):
            result.append(side())
    return results


def medians(rows):
    """The median of every column of rows (tuples of numbers of one length)."""
    rows = list(rows)
    return tuple(statistics.median(row[i] for row in rows) for i in range(len(rows[0])))


def minima(rows):
    """The least value of every column of rows (tuples of numbers of one
    length): each measure at its best over several runs."""
    rows = list(rows)
    return tuple(min(row[i] for row in rows) for i in range(len(rows[0])))


def median_run(runs):
    """A Run with the median wall time, processor time and peak memory of runs
    (each measure taken on its own) and no output."""
    return Run("", *medians((run.seconds, run.cpu_seconds, run.peak_kib) for run in runs))


def median_runs(runs, commands, environment=None):
    """Runs the commands in turn, runs times over (see alternated()), and
    returns the median_run() of each."""
    sides = [lambda command=command: run_measured(command, environment) for command in commands]
    return [median_run(results) for results in alternated(runs, *sides)]


def ratios(ours, base):
    """Wall time, processor time and peak memory of the Run ours, each divided
    by that of the Run base."""
    return ours.seconds / base.seconds, ours.cpu_seconds / base.cpu_seconds, ours.peak_kib / base.peak_kib


def printed_fields(text, pattern, command):
    """The groups of the first line of a program's output that matches the
    regular expression pattern (whole). Stops the script when none does."""
    found = re.search("^(?:%s)$" % pattern, text, re.MULTILINE)
    if not found:
        raise SystemExit("no line like %s from: %s\n%s" % (pattern, " ".join(command), text))
    return found.groups()


def printed_value(text, key, command, separator=": "):
    """The number after "key" and separator at the start of a line of a
    program's output. Stops the script when there is none."""
    for line in text.splitlines():
        if line.startswith(key + separator):
            return float(line[len(key + separator):].split()[0])
    raise SystemExit("no %s from: %s\n%s" % (key, " ".join(command), text))


def built_baseline(build, target):
    """Configures the build folder with the benchmarks on, builds the
    baseline program target there and returns its path."""
    subprocess.run(["cmake", "-DTARNEL_BUILD_BENCHMARKS=ON", build], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", build, target], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "bin", target)


def program_script_command(program, text, prefix):
    """Writes the script text into a new temporary folder and returns a
    function of a count giving the command that runs it in the program, the
    count appended to the script's sys.argv."""
    script = os.path.join(tempfile.mkdtemp(prefix=prefix), "script.py")
    with open(script, "w") as f:
        f.write(text)

    def command(count):
        return [program, "--testing", "--disable-settings", "--no-splash", "--python-code",
                "import sys; sys.argv.append(%r); exec(open(%r).read())" % (str(count), script)]
    return command


def compare_over_counts(title, noun, unit, counts, ours_command, base_command):
    """For each count, runs ours_command(count) and base_command(count) (lists)
    in turn, three times over, each printing "ours: <time> <unit>" or
    "baseline: <time> <unit>"; keeps the best run of each side and prints the
    ratios of the printed times, of the whole processes (start-up included)
    and of their peak memory, then the growth exponent of both sides from the
    first count to the last (linear: 1), and last the time ratios."""
    def measured(command, side):
        run = run_measured(command)
        return float(printed_fields(run.output, r"%s: ([0-9.]+) %s" % (side, unit), command)[0]), run

    best = {}
    ratios_line = []
    for count in counts:
        runs = alternated(3, lambda: measured(ours_command(count), "ours"),
                          lambda: measured(base_command(count), "baseline"))
        ours, ours_process = min(runs[0], key=lambda r: r[0])
        base, base_process = min(runs[1], key=lambda r: r[0])
        best[count] = (ours, base)
        print("%s, %d %s: %.3f %s / %.3f %s = %.2f" % (title, count, noun, ours, unit, base, unit, ours / base))
        print("  process: %.3f s / %.3f s = %.2f (time with start-up)" % (
            ours_process.seconds, base_process.seconds, ours_process.seconds / base_process.seconds))
        print("  memory: %.0f MiB / %.0f MiB = %.2f (peak)" % (ours_process.peak_mib, base_process.peak_mib,
                                                             ours_process.peak_kib / base_process.peak_kib))
        ratios_line.append("%d %.2f" % (count, ours / base))
    for side, name in ((0, "ours"), (1, "baseline")):
        exponent = math.log(best[counts[-1]][side] / best[counts[0]][side]) / math.log(counts[-1] / counts[0])
        print("growth exponent from %d to %d %s, %s: %.2f" % (counts[0], counts[-1], noun, name, exponent))
    print(", ".join(ratios_line))
