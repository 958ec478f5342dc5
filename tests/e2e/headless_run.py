#!/usr/bin/env python3
"""stampel --headless FILE, run with no display at all under a faked clock.

First run, started at a faked 2026-03-04 10:04:56, four seconds before the due
minute of two daily sessions at 10:05 AM: the first renames to its long date
format; the second finds the day's name taken and adds a counter; a third,
inactive session stays untouched. A second run on the same file meanwhile is
refused with a message and a non-zero exit. The file changes only by the
LastRename keys of the two sessions that renamed. SIGTERM ends the run with 0.

Second run, started the next day at 11:00, after the due minute: the session
with catch-up on renames at once ("caught up"), the other one waits.

Under a minute in all.

Usage: headless_run.py PROGRAM WORK-FOLDER
"""

import os
import signal
import subprocess
import sys
import time

import nodisplay

LINE_DEADLINE_S = 20
EXIT_DEADLINE_S = 10



class Run:
    """One headless run, its output collected in files."""

    def __init__(self, program, settings, env, root, name):
        self.out_path = os.path.join(root, name + ".out")
        self.err_path = os.path.join(root, name + ".err")
        self.out = open(self.out_path, "w")
        self.err = open(self.err_path, "w")
        self.proc = subprocess.Popen([program, "--headless", settings], env=env, stdout=self.out,
                                     stderr=self.err, stdin=subprocess.DEVNULL)

    def lines(self):
        return nodisplay.read_text(self.out_path).splitlines()

    def wait_for(self, text):
        deadline = time.monotonic() + LINE_DEADLINE_S
        while time.monotonic() < deadline:
            found = [line for line in self.lines() if text in line]
            if found:
                return found[0]
            nodisplay.check(self.proc.poll() is None, "the run ended with %s before printing %r; stderr: %s"
                  % (self.proc.returncode, text, nodisplay.read_text(self.err_path)))
            time.sleep(0.2)
        raise AssertionError("no line with %r within %d s; output:\n%s"
                             % (text, LINE_DEADLINE_S, "\n".join(self.lines())))

    def terminate(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            status = self.proc.wait(timeout=EXIT_DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise AssertionError("no end within %d s of SIGTERM" % EXIT_DEADLINE_S)
        nodisplay.check(status == 0, "exit status %d after SIGTERM" % status)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()
        self.err.close()


def run(program, root):
    files = os.path.join(root, "files")
    os.makedirs(files)
    a, b, c = (os.path.join(files, n) for n in ("a.log", "b.log", "c.log"))
    for path in (a, b, c):
        nodisplay.touch(path, os.path.basename(path))
    nodisplay.touch(os.path.join(files, "B260304.log"), "taken")

    def session(path, preamble, active, *more):
        return [("InputFile", path), ("FileExtension", "log"), ("Preamble", preamble), ("Hour", "9"),
                ("Min", "05"), ("AmPm", "0"), ("Frequency", "0"),
                ("AutoActivate", "1" if active else "0")] + list(more)

    settings = os.path.join(root, "sessions.stj")
    original = nodisplay.settings_lines([
        session(a, "A", True, ("CatchUp", "1"), ("DateFormat", "2")),
        session(b, "B", True, ("OnCollision", "1")),
        session(c, "C", False),
    ])
    original.insert(0, "; kept as it is")
    nodisplay.write_lines(settings, original)
    home = os.path.join(root, "home")

    first = Run(program, settings, nodisplay.environment(home, "2026-03-04 10:04:56"), root, "first")
    try:
        first.wait_for("Stampel program started")
        nodisplay.check(not any("renamed" in line for line in first.lines()), "renamed before the due minute")

        second = Run(program, settings, nodisplay.environment(home), root, "second")
        try:
            status = second.proc.wait(timeout=EXIT_DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise AssertionError("a second run on the same file did not stop")
        finally:
            second.close()
        nodisplay.check(status != 0, "a second run on the same file ended with status 0")
        nodisplay.check("already run" in nodisplay.read_text(second.err_path),
              "the second run's message: %r" % nodisplay.read_text(second.err_path))

        renamed_a = first.wait_for(" has been renamed " + os.path.join(files, "A2026-03-04.log"))
        nodisplay.check(renamed_a.startswith(" 3/4/2026 10:05:0"), "the rename's entry: %r" % renamed_a)
        nodisplay.check(not renamed_a.endswith("(caught up)"), "an on-time rename said it was caught up")
        first.wait_for(" has been renamed " + os.path.join(files, "B260304-2.log"))
        nodisplay.check(nodisplay.read_text(os.path.join(files, "B260304.log")) == "taken", "the taken name was replaced")
        nodisplay.check(os.path.exists(c), "the inactive session's file was renamed")
        first.terminate()
    finally:
        first.close()

    expected = list(original)
    expected.insert(expected.index("[Session2]"), "LastRename=2026-03-04")
    expected.insert(expected.index("[Session3]"), "LastRename=2026-03-04")
    got = nodisplay.read_lines(settings)
    nodisplay.check(got == expected, "the settings file after the run:\n%s" % "\n".join(got))

    # The next day, started after the due minute.
    for path in (a, b):
        nodisplay.touch(path, "day two")
    later = Run(program, settings, nodisplay.environment(home, "2026-03-05 11:00:00"), root, "later")
    try:
        caught = later.wait_for(" has been renamed " + os.path.join(files, "A2026-03-05.log"))
        nodisplay.check(caught.endswith(" (caught up)"), "the catch-up's entry: %r" % caught)
        time.sleep(1)
        nodisplay.check(os.path.exists(b), "the session without catch-up renamed after its minute")
        later.terminate()
    finally:
        later.close()
    got = nodisplay.read_lines(settings)
    nodisplay.check(got[got.index("[Session2]") - 1] == "LastRename=2026-03-05", "LastRename after the catch-up")
    nodisplay.check(got[got.index("[Session3]") - 1] == "LastRename=2026-03-04", "the waiting session's LastRename")


def print_outputs(root):
    for name in ("first", "second", "later"):
        for ext in (".out", ".err"):
            path = os.path.join(root, name + ext)
            if os.path.exists(path):
                print("--- %s ---\n%s" % (name + ext, nodisplay.read_text(path)))


def timed_run(program, root):
    started = time.monotonic()
    run(program, root)
    return ("stampel --headless: on time, counter, second run refused, catch-up; %.0f s"
            % (time.monotonic() - started))


def main():
    return nodisplay.main(__doc__, "headless-", timed_run, print_outputs)


if __name__ == "__main__":
    sys.exit(main())
