#!/usr/bin/env python3
"""stampel --list FILE, run with no display at all and a faked clock.

The program starts with no DISPLAY, no WAYLAND_DISPLAY and no QT_QPA_PLATFORM,
at a faked Wednesday 2026-03-04 09:00, and lists five sessions: the date
formats, a taken name with and without the counter, a session with no time and
no input file, and a catch-up that is due. A file that cannot be read gives a
message on stderr, nothing on stdout, and exit status 1; --list without a
file, a usage message and exit status 2.

Usage: list_sessions.py PROGRAM WORK-FOLDER
"""

import os
import subprocess
import sys

import nodisplay

NOW = "2026-03-04 09:00:10"



def run(program, root):
    files = os.path.join(root, "files")
    os.makedirs(files)
    for name in ("report.log", "daily.log", "other.log", "late.log", "RPT260304.log", "OTH260304.log"):
        nodisplay.touch(os.path.join(files, name))

    def session(name, preamble, hour, minute, am_pm, frequency, active, *more):
        return [("InputFile", os.path.join(files, name)), ("FileExtension", "log"), ("Preamble", preamble),
                ("Hour", str(hour - 1) if hour > 0 else "-1"), ("Min", minute), ("AmPm", str(am_pm)),
                ("Frequency", str(frequency)), ("AutoActivate", "1" if active else "0")] + list(more)

    settings = os.path.join(root, "sessions.stj")
    nodisplay.write_lines(settings, nodisplay.settings_lines([
        session("report.log", "WK", 7, "30", 0, 8, True, ("DateFormat", "1")),
        session("daily.log", "RPT", 10, "05", 0, 0, False),
        session("other.log", "OTH", 10, "05", 0, 0, True, ("OnCollision", "1")),
        session("missing.log", "NO", 0, "Min", 0, 0, False),
        session("late.log", "LATE", 8, "00", 0, 0, True, ("CatchUp", "1"), ("DateFormat", "2")),
        # A preamble that would put the file into another folder: Activate
        # refuses it, so it does not run, and says why.
        session("report.log", "a/b", 10, "05", 0, 0, True),
    ]))
    env = nodisplay.environment(os.path.join(root, "home"), NOW)

    done = subprocess.run([program, "--list", settings], env=env, capture_output=True, text=True,
                          timeout=30, stdin=subprocess.DEVNULL)
    nodisplay.check(done.returncode == 0, "exit status %d; stderr: %s" % (done.returncode, done.stderr))
    nodisplay.check(done.stderr == "", "stderr is not empty: %r" % done.stderr)
    f = files + "/"
    expected = [
        "session\tstate\tnext rename\tnew name\tnote",
        "1\tactive\t2026-03-05 07:30\t%sWK20260305.log\t" % f,
        # Not active: no next rename, whatever it would be.
        "2\tinactive\t-\t-\tnew name already taken",
        # The name the rename will write: the day's name is taken, so the counter's.
        "3\tactive\t2026-03-04 10:05\t%sOTH260304-2.log\t" % f,
        "4\tinactive\t-\t-\ttime not set; input file missing",
        "5\tactive\t2026-03-04 09:01\t%sLATE2026-03-04.log\tcatch-up" % f,
        "6\tinactive\t-\t-\tunsafe new name",
    ]
    lines = done.stdout.split("\n")
    nodisplay.check(lines[-1] == "", "the output does not end with a line end: %r" % done.stdout)
    for got, want in zip(lines[:-1], expected):
        nodisplay.check(got == want, "line %r, expected %r" % (got, want))
    nodisplay.check(len(lines) - 1 == len(expected), "%d lines, expected %d:\n%s" % (len(lines) - 1, len(expected), done.stdout))

    done = subprocess.run([program, "--list", os.path.join(root, "no-such.stj")], env=env,
                          capture_output=True, text=True, timeout=30, stdin=subprocess.DEVNULL)
    nodisplay.check(done.returncode == 1, "a missing file gave exit status %d" % done.returncode)
    nodisplay.check(done.stdout == "", "a missing file printed %r" % done.stdout)
    nodisplay.check("no-such.stj" in done.stderr and "File not found" in done.stderr,
          "a missing file's message: %r" % done.stderr)

    # Without a file the option is no settings file named "--list" and opens no window.
    done = subprocess.run([program, "--list"], env=env, capture_output=True, text=True, timeout=30,
                          stdin=subprocess.DEVNULL)
    nodisplay.check(done.returncode == 2 and "Usage" in done.stderr,
          "--list alone: status %d, stderr %r" % (done.returncode, done.stderr))


def main():
    return nodisplay.main(__doc__, "list-", lambda program, root: run(program, root) or "stampel --list: 5 sessions listed with no display; a missing file refused")


if __name__ == "__main__":
    sys.exit(main())
