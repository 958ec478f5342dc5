#!/usr/bin/env python3
"""The windowed program under a faked clock: a start after the due minute.

The real program (offscreen) starts at a faked 2026-03-04 11:00:00 with three
active daily sessions set for 10:05 AM: the first with CatchUp=1 renames its
file at once, without waiting for a tick (well within the first minute), to
its YYYY-MM-DD name; the second with CatchUp=0 and the third from a file
written before the key existed (no CatchUp line) wait for the next day. An
inactive fourth session with CatchUp=1 renames nothing. SIGTERM then ends the
program with 0, and the default settings file it writes holds LastRename for
the session that renamed and none for the others.

The faked clock comes from libfaketime in the program itself (LD_PRELOAD and
FAKETIME), so that the signal reaches the program. A few seconds in all.

Usage: windowed_catch_up.py PROGRAM WORK-FOLDER
"""

import os
import shutil
import signal
import subprocess
import sys
import time

import nodisplay

START = "2026-03-04 11:00:00"
RENAME_DEADLINE_S = 30
EXIT_DEADLINE_S = 15


def run(program, root):
    program_dir = os.path.join(root, "program")
    files = os.path.join(root, "files")
    os.makedirs(program_dir)
    os.makedirs(files)
    copied = os.path.join(program_dir, "stampel")
    shutil.copy2(program, copied)
    inputs = [os.path.join(files, n) for n in ("a.log", "b.log", "c.log", "d.log")]
    for path in inputs:
        nodisplay.touch(path, os.path.basename(path))

    def session(path, preamble, active, *more):
        return [("InputFile", path), ("FileExtension", "log"), ("Preamble", preamble), ("Hour", "9"),
                ("Min", "05"), ("AmPm", "0"), ("Frequency", "0"),
                ("AutoActivate", "1" if active else "0")] + list(more)

    settings = os.path.join(root, "jobs.stj")
    nodisplay.write_lines(settings, nodisplay.settings_lines([
        session(inputs[0], "A", True, ("CatchUp", "1"), ("DateFormat", "2")),
        session(inputs[1], "B", True, ("CatchUp", "0")),
        session(inputs[2], "C", True),
        session(inputs[3], "D", False, ("CatchUp", "1")),
    ]))

    env = nodisplay.offscreen_environment(os.path.join(root, "home"), START)
    err_path = os.path.join(root, "stderr.txt")
    with open(err_path, "w") as err:
        started = time.monotonic()
        proc = subprocess.Popen([copied, settings], env=env, stdout=subprocess.DEVNULL, stderr=err,
                                stdin=subprocess.DEVNULL, cwd=root)
        try:
            renamed = os.path.join(files, "A2026-03-04.log")
            while not os.path.exists(renamed):
                nodisplay.check(proc.poll() is None, "the program ended with %s: %s"
                      % (proc.returncode, nodisplay.read_text(err_path)))
                nodisplay.check(time.monotonic() - started < RENAME_DEADLINE_S,
                      "no catch-up within %d s; files: %s" % (RENAME_DEADLINE_S, sorted(os.listdir(files))))
                time.sleep(0.2)
            took = time.monotonic() - started
            nodisplay.check(nodisplay.read_text(renamed) == "a.log", "the renamed file's content")
            # Start-up is over once the program rests: the other sessions
            # have had their chance to rename by then.
            nodisplay.wait_until_idle(proc)
            for path in inputs[1:]:
                nodisplay.check(os.path.exists(path), "%s was renamed; files: %s" % (path, sorted(os.listdir(files))))
            proc.send_signal(signal.SIGTERM)
            try:
                status = proc.wait(timeout=EXIT_DEADLINE_S)
            except subprocess.TimeoutExpired:
                raise AssertionError("no end within %d s of SIGTERM" % EXIT_DEADLINE_S)
            nodisplay.check(status == 0, "exit status %d after SIGTERM" % status)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()

    saved = nodisplay.read_ini(os.path.join(program_dir, "default.stj"))
    got = [saved.get("session%d" % n, {}).get("lastrename") for n in range(1, 5)]
    nodisplay.check(got == ["2026-03-04", "", "", ""], "LastRename in default.stj: %r" % got)
    nodisplay.check([saved["session%d" % n].get("catchup") for n in range(1, 5)] == ["1", "0", "0", "1"],
          "CatchUp in default.stj: %r" % saved)
    return took


def main():
    return nodisplay.main(__doc__, "windowed-", lambda program, root: "windowed program, started after the due minute: caught up %.1f s after the start" % run(program, root))


if __name__ == "__main__":
    sys.exit(main())
