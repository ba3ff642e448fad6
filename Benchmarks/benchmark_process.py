"""Runs one benchmark process and measures it (shared by the benchmark scripts)."""
import os
import subprocess
import tempfile
import time


def run_measured(command, environment=None):
    """Runs command (a list); returns its standard output, its wall time in
    seconds and its peak resident memory in KiB. Stops the script with the
    program's output when it fails."""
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
    return text, elapsed, usage.ru_maxrss


def printed_value(text, key, command):
    """The number after "key: " in a program's output."""
    for line in text.splitlines():
        if line.startswith(key + ": "):
            return float(line.split()[1])
    raise SystemExit("no %s from: %s\n%s" % (key, " ".join(command), text))
