#!/usr/bin/env python3
"""stampel --headless FILE, run with no display at all under a faked clock.

First run, started at a faked 2026-03-04 10:04:56, four seconds before the due
minute of two daily sessions at 10:05 AM: the first renames to its long date
format; the second finds the day's name taken and adds a counter; a third,
inactive session stays untouched. A second run on the same file meanwhile is
refused with a message and a non-zero exit, by every path to it: the same
path, a symbolic link, a hard link; also after the run's own saving put a new
file under the name; the same path ends with exit status 3 (another run holds
the lock). The run's locks live in the runtime folder while it runs, none
beside the settings file, and are gone after it. The file changes only by the
LastRename, LastRun and LastResult keys of the two sessions that renamed.
SIGTERM ends the run with 0 (all went well).

Second run, started the next day at 11:00, after the due minute, on the same
file under a name that is no UTF-8 (a byte 0xFF in it): --list lists it, and
the session with catch-up on renames at once ("caught up"), the other one says
that it missed the day's rename and waits.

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
        self.name = name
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


def refused(program, settings, home, root, name):
    """A run beside the first one, by another way to its file: refused."""
    second = Run(program, settings, nodisplay.environment(home), root, name)
    try:
        status = second.proc.wait(timeout=EXIT_DEADLINE_S)
    except subprocess.TimeoutExpired:
        raise AssertionError("a second run (%s) on the same file did not stop" % name)
    finally:
        second.close()
    message = nodisplay.read_text(second.err_path)
    # Another run holds the lock: 3.
    nodisplay.check(status == 3, "a second run (%s) on the same file ended with status %d" % (name, status))
    nodisplay.check("already run" in message, "the second run's (%s) message: %r" % (name, message))


def run_locks(runtime):
    return sorted(n for n in os.listdir(runtime) if n.startswith("stampel-run-"))


def wait_for_locks(runtime, count):
    deadline = time.monotonic() + LINE_DEADLINE_S
    while len(run_locks(runtime)) != count:
        nodisplay.check(time.monotonic() < deadline, "the run holds the locks %s, not %d" % (run_locks(runtime), count))
        time.sleep(0.1)


def check_locks(runtime, settings, count):
    """The run's locks are in the runtime folder, `count` of them, and none
    beside the settings file."""
    nodisplay.check(len(run_locks(runtime)) == count, "locks in the runtime folder: %s, expected %d"
                    % (run_locks(runtime), count))
    beside = [n for n in os.listdir(os.path.dirname(settings)) if n.endswith(".lock")]
    nodisplay.check(not beside, "a lock beside the settings file: %s" % beside)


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
    symlink = os.path.join(root, "symlink.stj")
    os.symlink(settings, symlink)
    hardlink = os.path.join(root, "hardlink.stj")
    os.link(settings, hardlink)

    first = Run(program, settings, nodisplay.environment(home, "2026-03-04 10:04:56"), root, "first")
    runtime = nodisplay.runtime_folder(home)
    try:
        first.wait_for("Stampel program started")
        nodisplay.check(not any("renamed" in line for line in first.lines()), "renamed before the due minute")

        check_locks(runtime, settings, 2)
        for way, name in ((settings, "second"), (symlink, "by-symlink"), (hardlink, "by-hardlink")):
            refused(program, way, home, root, name)

        renamed_a = first.wait_for(" has been renamed " + os.path.join(files, "A2026-03-04.log"))
        nodisplay.check(renamed_a.startswith(" 3/4/2026 10:05:0"), "the rename's entry: %r" % renamed_a)
        nodisplay.check(not renamed_a.endswith("(caught up)"), "an on-time rename said it was caught up")
        first.wait_for(" has been renamed " + os.path.join(files, "B260304-2.log"))
        nodisplay.check(nodisplay.read_text(os.path.join(files, "B260304.log")) == "taken", "the taken name was replaced")
        nodisplay.check(os.path.exists(c), "the inactive session's file was renamed")
        # The LastRename keys were saved: a new file under the name, whose
        # lock the run takes too, and to which a hard link made now leads.
        wait_for_locks(runtime, 3)
        nodisplay.check(os.stat(settings).st_ino != os.stat(hardlink).st_ino,
                        "the settings file was not replaced by its saving (nothing left to test)")
        later_link = os.path.join(root, "linked-later.stj")
        os.link(settings, later_link)
        for way, name in ((settings, "after-save"), (hardlink, "old-hardlink"), (later_link, "new-hardlink")):
            refused(program, way, home, root, name)
        first.terminate()
    finally:
        first.close()
    check_locks(runtime, settings, 0)

    expected = list(original)
    for section, name in (("[Session2]", "A2026-03-04.log"), ("[Session3]", "B260304-2.log")):
        at = expected.index(section)
        expected[at:at] = ["LastRename=2026-03-04", "LastRun=2026-03-04 10:05", "LastResult=renamed to " + name]
    got = nodisplay.read_lines(settings)
    nodisplay.check(got == expected, "the settings file after the run:\n%s" % "\n".join(got))

    # The next day, started after the due minute, on the file under a name
    # that is no text: on Linux a name is bytes.
    odd = os.path.join(os.fsencode(root), b"sessions-\xff.stj")
    os.rename(settings, odd)
    settings = odd
    for path in (a, b):
        nodisplay.touch(path, "day two")
    listed = subprocess.run([program, "--list", settings], env=nodisplay.environment(home, "2026-03-05 09:00:00"),
                            capture_output=True, timeout=EXIT_DEADLINE_S)
    nodisplay.check(listed.returncode == 0 and listed.stdout.count(b"\n") == 4,
                    "--list on a name that is no UTF-8: %d %r %r" % (listed.returncode, listed.stdout, listed.stderr))
    later = Run(program, settings, nodisplay.environment(home, "2026-03-05 11:00:00"), root, "later")
    try:
        caught = later.wait_for(" has been renamed " + os.path.join(files, "A2026-03-05.log"))
        nodisplay.check(caught.endswith(" (caught up)"), "the catch-up's entry: %r" % caught)
        missed = later.wait_for(" missed ")
        # The faked clock runs on at the real pace: the second may have turned.
        nodisplay.check(missed.startswith(" 3/5/2026 11:00:0") and missed.endswith(
                        " AM : File Stampel 2 missed 1 rename (5 Mar): Stampel was not running"),
                        "the missed rename's entry: %r" % missed)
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
        nodisplay.check(line.startswith("<4> 3/5/2026 11:00:0") and line.endswith(
                        " AM : File Stampel 1 missed 2 renames (3 Mar, 4 Mar): Stampel was not running"),
                        "the missed renames' line: %r" % line)
        line = service.wait_for("does not exist")
        nodisplay.check(line.startswith("<3> 3/5/2026 11:00:0") and line.endswith(
                        " AM : Error: gone.log does not exist."), "the failure's line: %r" % line)
        nodisplay.check(service.lines()[0].startswith(" 3/5/2026 11:00:0"),
                        "an entry of no failure has a prefix: %r" % service.lines()[0])
        service.terminate(expected=1)
    finally:
        service.close()
    got = nodisplay.read_ini(journal_settings)["session1"]
    nodisplay.check((got["lastrun"], got["lastresult"]) == ("2026-03-05 11:00", "failed: gone.log does not exist"),
                    "the failure's keys: %r" % got)


def print_outputs(root):
    for name in ("first", "second", "by-symlink", "by-hardlink", "after-save", "old-hardlink", "new-hardlink",
                 "later", "service"):
        for ext in (".out", ".err"):
            path = os.path.join(root, name + ext)
            if os.path.exists(path):
                print("--- %s ---\n%s" % (name + ext, nodisplay.read_text(path)))


def timed_run(program, root):
    started = time.monotonic()
    run(program, root)
    return ("stampel --headless: on time, counter, second run refused by every path, catch-up on a "
            "name that is no UTF-8; %.0f s"
            % (time.monotonic() - started))


def main():
    return nodisplay.main(__doc__, "headless-", timed_run, print_outputs)


if __name__ == "__main__":
    sys.exit(main())
