#!/usr/bin/env python3
"""Stampel from the outside: a scheduled rename at the next clock minute.

A copy of the program runs offscreen in a folder of its own, so that its
default settings file lands beside it, with per-user folders of its own. It
starts with a settings file of two active daily sessions due in the next
minute: the first renames its input file to PREAMBLE + YYMMDD + ".dat"; the
second, with another input file in the same folder, aims at the same new name
and must fail without touching the renamed file. SIGTERM then closes the
program through its closing steps, which write default.stj beside the program
with both sessions still marked active, and the program exits with status 0.

The program's clock is faked (libfaketime in the program itself, as in the
other end-to-end runs): it starts four seconds before the due minute and runs
on at the real pace, so the whole run takes a few seconds.

Usage: scheduled_rename.py PROGRAM WORK-FOLDER
"""

import datetime
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import nodisplay

PREAMBLE = "E2E_"
EXTENSION = "dat"
FIRST_CONTENT = "first session's input\n"
SECOND_CONTENT = "second session's input, never renamed\n"

# The program's clock starts here; the sessions are due at 10:05.
FAKE_START = "2026-03-04 10:04:56"
DUE = datetime.datetime(2026, 3, 4, 10, 5)
SECONDS_TO_DUE = 4
RENAME_DEADLINE_S = SECONDS_TO_DUE + 60
EXIT_DEADLINE_S = 10


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def hour_fields(hour24):
    """The hour list position (0..11 for "1".."12") and AmPm (0 AM, 1 PM)."""
    am_pm = 0 if hour24 < 12 else 1
    hour12 = hour24 % 12 or 12
    return hour12 - 1, am_pm


def session_keys(input_file, due):
    hour_index, am_pm = hour_fields(due.hour)
    return {
        "InputFile": input_file,
        "FileExtension": EXTENSION,
        "Preamble": PREAMBLE,
        "Hour": str(hour_index),
        "Min": "%02d" % due.minute,
        "AmPm": str(am_pm),
        "Frequency": "0",
        "AutoActivate": "1",
    }


def write_settings(path, sessions):
    lines = ["[Stampel]", "NumSessions=%d" % len(sessions), "WindowState=0"]
    for n, keys in enumerate(sessions, start=1):
        lines.append("[Session%d]" % n)
        lines.extend("%s=%s" % kv for kv in keys.items())
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))



def read_text(path):
    with open(path) as f:
        return f.read()


def print_block(title, text):
    print("--- %s ---" % title)
    print(text if text.endswith("\n") or not text else text + "\n", end="")


def program_environment(home):
    # Nothing of a real desktop session reaches the program; its clock is faked.
    return nodisplay.offscreen_environment(home, FAKE_START)


def run(program, root):
    program_dir = os.path.join(root, "program")
    files = os.path.join(root, "files")
    os.makedirs(program_dir)
    os.makedirs(files)
    copied = os.path.join(program_dir, "stampel")
    shutil.copy2(program, copied)
    default_stj = os.path.join(program_dir, "default.stj")

    first_input = os.path.join(files, "today.log")
    second_input = os.path.join(files, "other.log")
    with open(first_input, "w") as f:
        f.write(FIRST_CONTENT)
    with open(second_input, "w") as f:
        f.write(SECOND_CONTENT)

    due = DUE
    renamed = os.path.join(files, PREAMBLE + due.strftime("%y%m%d") + "." + EXTENSION)
    sessions = [session_keys(first_input, due), session_keys(second_input, due)]
    settings = os.path.join(root, "sessions.stj")
    write_settings(settings, sessions)

    state = {"default_stj": default_stj, "settings": settings, "files": files,
             "due": due, "renamed": renamed}
    stdout = open(os.path.join(root, "stdout.txt"), "w")
    stderr = open(os.path.join(root, "stderr.txt"), "w")
    proc = subprocess.Popen([copied, settings], env=program_environment(os.path.join(root, "home")),
                            stdout=stdout, stderr=stderr, stdin=subprocess.DEVNULL, cwd=root)
    launched = time.monotonic()
    state["proc"] = proc
    try:
        seen = None
        while time.monotonic() < launched + RENAME_DEADLINE_S:
            check(proc.poll() is None,
                  "the program ended before the rename, with status %s" % proc.returncode)
            if os.path.exists(renamed):
                seen = time.monotonic() - launched
                break
            time.sleep(0.05)
        check(seen is not None,
              "%s did not appear within %d s (due minute %s)"
              % (renamed, RENAME_DEADLINE_S, due.strftime("%H:%M")))
        # Never before the due minute, and within it.
        check(SECONDS_TO_DUE - 0.5 <= seen <= SECONDS_TO_DUE + 60,
              "renamed %.1f s after the start, outside the due minute (%d s to %d s)"
              % (seen, SECONDS_TO_DUE, SECONDS_TO_DUE + 60))
        check(proc.poll() is None, "the program ended after the rename, with status %s" % proc.returncode)
        # Only the closing steps write the default settings file. Both
        # sessions hear the same tick, one after the other, before the
        # program reads the signal: the second one's attempt is over by then.
        check(not os.path.exists(default_stj), "default.stj was written before the program was told to end")
        proc.send_signal(signal.SIGTERM)
        try:
            status = proc.wait(timeout=EXIT_DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise TestFailure("the program did not end within %d s of SIGTERM" % EXIT_DEADLINE_S)
        check(status == 0, "the program ended with status %s after SIGTERM" % status)
        check(read_text(renamed) == FIRST_CONTENT,
              "the renamed file does not hold the first session's input: %r" % read_text(renamed))
        check(os.path.exists(second_input) and read_text(second_input) == SECOND_CONTENT,
              "the second session's input file was moved or changed")
        listing = sorted(os.listdir(files))
        expected = sorted([os.path.basename(renamed), os.path.basename(second_input)])
        check(listing == expected, "the input folder holds %s, expected %s" % (listing, expected))

        check(os.path.exists(default_stj), "no default.stj beside the program after SIGTERM")
        written = nodisplay.read_ini(default_stj)
        check(written.get("stampel", {}).get("numsessions") == "2",
              "default.stj does not hold NumSessions=2")
        for n, keys in enumerate(sessions, start=1):
            section = written.get("session%d" % n, {})
            for key, value in keys.items():
                check(section.get(key.lower()) == value,
                      "default.stj [Session%d] %s is %r, expected %r"
                      % (n, key, section.get(key.lower()), value))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        stdout.close()
        stderr.close()
    return state


def report(root, error):
    print("FAILED: %s" % error)
    print("Files kept in %s" % root)
    for name in ("stderr.txt", "stdout.txt"):
        path = os.path.join(root, name)
        if os.path.exists(path):
            print_block("program " + name[:-4], read_text(path))
    for label, path in (("settings file given to the program", os.path.join(root, "sessions.stj")),
                        ("default.stj after the run", os.path.join(root, "program", "default.stj"))):
        print_block(label, read_text(path) if os.path.exists(path) else "(none)")
    files = os.path.join(root, "files")
    if os.path.isdir(files):
        print_block("input folder", "\n".join(sorted(os.listdir(files))))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    root = tempfile.mkdtemp(prefix="run-", dir=work)
    started = time.monotonic()
    try:
        state = run(program, root)
    except TestFailure as e:
        report(root, e)
        return 1
    print("Renamed into %s in the due minute %s; default.stj written on SIGTERM; %.0f s"
          % (os.path.basename(state["renamed"]), state["due"].strftime("%H:%M"),
             time.monotonic() - started))
    shutil.rmtree(root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
