#!/usr/bin/env python3
"""stampel --headless FILE, run with no display at all under a faked clock.

First run, started at a faked 2026-03-04 10:04:56, four seconds before the due
minute of two daily sessions at 10:05 AM: the first renames to its long date
format; the second finds the day's name taken and adds a counter; a third,
inactive session stays untouched. A second run on the same file meanwhile is
refused with a message and exit status 3 (another run holds the lock). The
file changes only by the LastRename, LastRun and LastResult keys of the two
sessions that renamed. SIGTERM ends the run with 0 (all went well).

Second run, started the next day at 11:00, after the due minute: the session
with catch-up on renames at once ("caught up"), the other one says that it
missed the day's rename and waits.

Third run, as a systemd service writes to the journal (JOURNAL_STREAM names
its standard output): a session whose input file is gone reports the renames
it missed with the journal's warning priority ("<4>") and its failed catch-up
with the error priority ("<3>"); SIGTERM then ends the run with 1.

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

    def __init__(self, program, settings, env, root, name, journal=False):
        self.out_path = os.path.join(root, name + ".out")
        self.err_path = os.path.join(root, name + ".err")
        self.out = open(self.out_path, "w")
        self.err = open(self.err_path, "w")
        if journal:
            # As systemd names the stream it connects to the journal.
            st = os.fstat(self.out.fileno())
            env = dict(env, JOURNAL_STREAM="%d:%d" % (st.st_dev, st.st_ino))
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

    def terminate(self, expected=0):
        self.proc.send_signal(signal.SIGTERM)
        try:
            status = self.proc.wait(timeout=EXIT_DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise AssertionError("no end within %d s of SIGTERM" % EXIT_DEADLINE_S)
        nodisplay.check(status == expected, "exit status %d after SIGTERM, expected %d" % (status, expected))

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
        nodisplay.check(status == 3, "a second run on the same file ended with status %d" % status)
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
    for section, name in (("[Session2]", "A2026-03-04.log"), ("[Session3]", "B260304-2.log")):
        at = expected.index(section)
        expected[at:at] = ["LastRename=2026-03-04", "LastRun=2026-03-04 10:05", "LastResult=renamed to " + name]
    got = nodisplay.read_lines(settings)
    nodisplay.check(got == expected, "the settings file after the run:\n%s" % "\n".join(got))

    # The next day, started after the due minute.
    for path in (a, b):
        nodisplay.touch(path, "day two")
    later = Run(program, settings, nodisplay.environment(home, "2026-03-05 11:00:00"), root, "later")
    try:
        caught = later.wait_for(" has been renamed " + os.path.join(files, "A2026-03-05.log"))
        nodisplay.check(caught.endswith(" (caught up)"), "the catch-up's entry: %r" % caught)
        missed = later.wait_for(" missed ")
        nodisplay.check(missed == " 3/5/2026 11:00:00 AM : File Stampel 2 missed 1 rename (5 Mar): "
                        "Stampel was not running", "the missed rename's entry: %r" % missed)
        nodisplay.check(not any("File Stampel 1 missed" in line for line in later.lines()),
                        "the session that caught up said it missed a rename")
        time.sleep(1)
        nodisplay.check(os.path.exists(b), "the session without catch-up renamed after its minute")
        later.terminate()
    finally:
        later.close()
    got = nodisplay.read_lines(settings)
    at = got.index("[Session2]")
    nodisplay.check(got[at - 3:at] == ["LastRename=2026-03-05", "LastRun=2026-03-05 11:00",
                                       "LastResult=renamed to A2026-03-05.log (caught up)"],
                    "the keys after the catch-up: %r" % got[at - 3:at])
    at = got.index("[Session3]")
    nodisplay.check(got[at - 3] == "LastRename=2026-03-04", "the waiting session's LastRename")

    # Under systemd: a session whose file is gone, last run on Monday.
    journal_settings = os.path.join(root, "journal.stj")
    nodisplay.write_lines(journal_settings, nodisplay.settings_lines([
        session(os.path.join(files, "gone.log"), "G", True, ("CatchUp", "1"), ("LastRename", "2026-03-02"),
                ("LastRun", "2026-03-02 10:05"), ("LastResult", "renamed to G260302.log"))]))
    service = Run(program, journal_settings, nodisplay.environment(home, "2026-03-05 11:00:00"), root,
                  "service", journal=True)
    try:
        line = service.wait_for(" missed ")
        nodisplay.check(line == "<4> 3/5/2026 11:00:00 AM : File Stampel 1 missed 2 renames (3 Mar, 4 Mar): "
                        "Stampel was not running", "the missed renames' line: %r" % line)
        line = service.wait_for("does not exist")
        nodisplay.check(line.startswith("<3> 3/5/2026 11:00:00 AM : Error: gone.log does not exist"),
                        "the failure's line: %r" % line)
        nodisplay.check(service.lines()[0] == " 3/5/2026 11:00:00 AM : Stampel program started",
                        "an entry of no failure has a prefix: %r" % service.lines()[0])
        service.terminate(expected=1)
    finally:
        service.close()
    got = nodisplay.read_ini(journal_settings)["session1"]
    nodisplay.check((got["lastrun"], got["lastresult"]) == ("2026-03-05 11:00", "failed: gone.log does not exist"),
                    "the failure's keys: %r" % got)


def print_outputs(root):
    for name in ("first", "second", "later", "service"):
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
