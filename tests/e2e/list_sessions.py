#!/usr/bin/env python3
"""stampel --list FILE and stampel --check FILE, run with no display at all
and a faked clock.

The program starts with no DISPLAY, no WAYLAND_DISPLAY and no QT_QPA_PLATFORM,
at a faked Wednesday 2026-03-04 09:00, and lists six sessions: the date
formats, a taken name with and without the counter, a session with no time and
no input file, a catch-up that is due, an unsafe name; one has a last run, one
is overdue. The list ends with 1 (an active session missed its rename); the
same file listed as if it were 06:00 (--at) ends with 0, and --count 2 gives
two lines per active session. --check names every finding of each session,
"ok" for the others, and ends with 1; a file with nothing to find ends with 0.
A file that cannot be read gives a message on stderr, nothing on stdout, and
exit status 2, as does a bad command line; a file with a bad value lists the
sessions before it and ends with 1.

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
        session("other.log", "OTH", 10, "05", 0, 0, True, ("OnCollision", "1"), ("LastRename", "2026-03-03"),
                ("LastRun", "2026-03-03 10:05"), ("LastResult", "renamed to OTH260303.log")),
        session("missing.log", "NO", 0, "Min", 0, 0, False),
        session("late.log", "LATE", 8, "00", 0, 0, True, ("CatchUp", "1"), ("DateFormat", "2")),
        # A preamble that would put the file into another folder: Activate
        # refuses it, so it does not run, and says why.
        session("report.log", "a/b", 10, "05", 0, 0, True),
    ]))
    env = nodisplay.environment(os.path.join(root, "home"), NOW)

    def stampel(*args):
        return subprocess.run([program] + list(args), env=env, capture_output=True, text=True, timeout=30,
                              stdin=subprocess.DEVNULL)

    def check_lines(done, expected, status, what):
        nodisplay.check(done.returncode == status, "%s: exit status %d, expected %d; stderr: %s"
                        % (what, done.returncode, status, done.stderr))
        lines = done.stdout.split("\n")
        nodisplay.check(lines[-1] == "", "%s: the output does not end with a line end: %r" % (what, done.stdout))
        for got, want in zip(lines[:-1], expected):
            nodisplay.check(got == want, "%s: line %r, expected %r" % (what, got, want))
        nodisplay.check(len(lines) - 1 == len(expected), "%s: %d lines, expected %d:\n%s"
                        % (what, len(lines) - 1, len(expected), done.stdout))

    f = files + "/"
    header = "session\tstate\tnext rename\tnew name\tnote\tlast run\tlast result"
    last = "2026-03-03 10:05\trenamed to OTH260303.log"
    done = stampel("--list", settings)
    nodisplay.check(done.stderr == "", "stderr is not empty: %r" % done.stderr)
    check_lines(done, [
        header,
        # Weekdays at 7:30, no catch-up: today's minute passed without a rename.
        "1\tactive\t2026-03-05 07:30\t%sWK20260305.log\toverdue\t-\t-" % f,
        # Not active: no next rename, whatever it would be.
        "2\tinactive\t-\t-\tnew name already taken\t-\t-",
        # The name the rename will write: the day's name is taken, so the counter's.
        "3\tactive\t2026-03-04 10:05\t%sOTH260304-2.log\t\t%s" % (f, last),
        "4\tinactive\t-\t-\ttime not set; input file missing\t-\t-",
        "5\tactive\t2026-03-04 09:01\t%sLATE2026-03-04.log\tcatch-up\t-\t-" % f,
        "6\tinactive\t-\t-\tunsafe new name\t-\t-",
    ], 1, "--list")

    # Scripts read the list: in a German or French session it is the same,
    # word for word, as are --check's findings.
    english = {mode: stampel(mode, settings) for mode in ("--list", "--check")}
    for language in ("de_DE.UTF-8", "fr_FR.UTF-8"):
        saved = dict(env)
        env.update(LANG=language, LC_ALL=language, LANGUAGE=language.split("_")[0])
        for mode, want in english.items():
            got = stampel(mode, settings)
            nodisplay.check((got.returncode, got.stdout) == (want.returncode, want.stdout),
                            "%s under %s differs from English:\n%s" % (mode, language, got.stdout))
        env.clear()
        env.update(saved)

    # As if it were 06:00 that day, the next two renames of each session.
    at_six = [
        header,
        "1\tactive\t2026-03-04 07:30\t%sWK20260304.log\t\t-\t-" % f,
        "1\tactive\t2026-03-05 07:30\t%sWK20260305.log\t\t-\t-" % f,
        "2\tinactive\t-\t-\tnew name already taken\t-\t-",
        "3\tactive\t2026-03-04 10:05\t%sOTH260304-2.log\t\t%s" % (f, last),
        "3\tactive\t2026-03-05 10:05\t%sOTH260305.log\t\t%s" % (f, last),
        "4\tinactive\t-\t-\ttime not set; input file missing\t-\t-",
        "5\tactive\t2026-03-04 08:00\t%sLATE2026-03-04.log\t\t-\t-" % f,
        "5\tactive\t2026-03-05 08:00\t%sLATE2026-03-05.log\t\t-\t-" % f,
        "6\tinactive\t-\t-\tunsafe new name\t-\t-",
    ]
    check_lines(stampel("--list", settings, "--at", "2026-03-04 06:00", "--count", "2"), at_six, 0,
                "--list --at --count")
    check_lines(stampel("--list", "--count=2", "--at=2026-03-04 06:00", settings), at_six, 0,
                "--list with the options first")
    check_lines(stampel("--list", settings, "--at", "2026-03-04 06:00"),
                [line for n, line in enumerate(at_six) if n not in (2, 5, 8)], 0, "--list --at")

    done = stampel("--check", settings)
    check_lines(done, [
        "session\tfinding",
        "1\tok",
        "2\tnew name already taken: %sRPT260304.log" % f,
        "3\tok",
        "4\ttime not set",
        "4\tinput file missing: %smissing.log" % f,
        "5\tok",
        "6\tunsafe new name: The new filename preamble must not contain \"/\" or \"\\\": the file is "
        "renamed in its own folder.",
    ], 1, "--check")
    good = os.path.join(root, "good.stj")
    nodisplay.write_lines(good, nodisplay.settings_lines([
        session("report.log", "WK", 7, "30", 0, 8, True, ("DateFormat", "1"))]))
    check_lines(stampel("--check", good), ["session\tfinding", "1\tok"], 0, "--check of a good file")

    # A bad value in session 2: session 1 is listed, and the run ends with 1.
    bad = os.path.join(root, "bad.stj")
    nodisplay.write_lines(bad, nodisplay.settings_lines([
        session("report.log", "WK", 7, "30", 0, 8, True, ("DateFormat", "1")),
        session("daily.log", "RPT", 10, "05", 0, 0, False, ("DateFormat", "7"))]))
    done = stampel("--list", bad, "--at", "2026-03-04 06:00")
    check_lines(done, [header, "1\tactive\t2026-03-04 07:30\t%sWK20260304.log\t\t-\t-" % f], 1,
                "a file with a bad value")
    nodisplay.check("Invalid property value" in done.stderr, "the bad value's message: %r" % done.stderr)

    for mode in ("--list", "--check"):
        done = stampel(mode, os.path.join(root, "no-such.stj"))
        nodisplay.check(done.returncode == 2, "%s of a missing file gave exit status %d" % (mode, done.returncode))
        nodisplay.check(done.stdout == "", "%s of a missing file printed %r" % (mode, done.stdout))
        nodisplay.check("no-such.stj" in done.stderr and "File not found" in done.stderr,
                        "%s of a missing file: %r" % (mode, done.stderr))

    # A bad command line attempts nothing, opens no window, and says how it goes.
    for args in (["--list"], ["--check"], ["--list", settings, "--at", "2026-03-04"],
                 ["--list", settings, "--at"], ["--list", settings, "--count", "0"],
                 ["--list", settings, "--count", "two"], ["--check", settings, good],
                 ["--check", settings, "--at", "2026-03-04 06:00"]):
        done = stampel(*args)
        nodisplay.check(done.returncode == 2 and "Usage" in done.stderr and done.stdout == "",
                        "%s: status %d, stderr %r" % (" ".join(args), done.returncode, done.stderr))


def main():
    return nodisplay.main(__doc__, "list-", lambda program, root: run(program, root) or "stampel --list and --check with no display: now, --at, --count, findings and exit statuses")


if __name__ == "__main__":
    sys.exit(main())
