#!/usr/bin/env python3
"""Keeping the folder tidy, on the real program with no display, under a faked clock.

1. Seven days of renames with KeepCount=3: stampel --headless runs once a day
   (2026-03-01 to 03-07, started just before the 10:05 minute). The three
   newest dated files stay, the four older ones are in the Trash under the
   run's own XDG_DATA_HOME, each with its .trashinfo, and every removal is an
   entry. Before the fourth day, --list names the file that day's run will
   remove. Files that only look like the session's (a longer preamble, a bad
   date, another extension, a counter of 1, a subfolder) are never touched.
2. A program holding the input open (a shell loop writing with >>): --list
   warns before the minute, the run's entry names it, and it does go on
   writing into the renamed file.
3. WhenOpen=1 with a program that appends numbered lines all across the
   minute: the file is copied and emptied, and every line is in one of the
   two files or counted in the entry as lost.

About half a minute in all.

Usage: tidy_run.py PROGRAM WORK-FOLDER
"""

import os
import re
import signal
import subprocess
import sys
import time

import nodisplay
from headless_run import Run

EXIT_DEADLINE_S = 10


def session(path, preamble, *more):
    return [("InputFile", path), ("FileExtension", "log"), ("Preamble", preamble), ("Hour", "9"),
            ("Min", "05"), ("AmPm", "0"), ("Frequency", "0"), ("AutoActivate", "1")] + list(more)


def list_output(program, settings, env, status=0):
    """--list's lines; `status` 1 where a session shows a warning."""
    done = subprocess.run([program, "--list", settings], env=env, capture_output=True, text=True,
                          timeout=30, stdin=subprocess.DEVNULL)
    nodisplay.check(done.returncode == status, "--list: exit status %d; %s" % (done.returncode, done.stderr))
    return done.stdout.splitlines()


def wait_until(condition, what, deadline_s=20):
    deadline = time.monotonic() + deadline_s
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError("not within %d s: %s" % (deadline_s, what))


def seven_days(program, root):
    files = os.path.join(root, "week")
    os.makedirs(os.path.join(files, "sub"))
    app = os.path.join(files, "app.log")
    bystanders = ["RPTX260301.log", "RPT260230.log", "RPT260301.txt", "RPT260301-1.log", "rpt260301.log",
                  "RPT260301.log.gz", "other.log", os.path.join("sub", "RPT260201.log")]
    for name in bystanders:
        nodisplay.touch(os.path.join(files, name), name)
    settings = os.path.join(root, "week.stj")
    nodisplay.write_lines(settings, nodisplay.settings_lines([session(app, "RPT", ("KeepCount", "3"))]))
    home = os.path.join(root, "home")
    trash = os.path.join(home, "data", "Trash")

    for day in range(1, 8):
        nodisplay.touch(app, "day %d" % day)
        start = "2026-03-%02d 10:04:58" % day
        if day == 4:
            lines = list_output(program, settings, nodisplay.environment(home, start))
            nodisplay.check(lines[2:] == ["1.remove\ttrash\t2026-03-04 10:05\t%s/RPT260301.log\t" % files],
                            "--list before the fourth day:\n%s" % "\n".join(lines))
        run = Run(program, settings, nodisplay.environment(home, start), root, "day%d" % day)
        try:
            run.wait_for(" has been renamed %s/RPT2603%02d.log" % (files, day))
            if day >= 4:
                gone = "%s/RPT2603%02d.log" % (files, day - 3)
                line = run.wait_for(" : Old file %s moved to the Trash: " % gone)
                nodisplay.check(line.endswith("%s/files/RPT2603%02d.log" % (trash, day - 3)),
                                "the removal's entry: %r" % line)
            run.terminate()
        finally:
            run.close()

    kept = sorted(n for n in os.listdir(files) if re.fullmatch(r"RPT\d{6}\.log", n) and n not in bystanders)
    nodisplay.check(kept == ["RPT260305.log", "RPT260306.log", "RPT260307.log"], "kept: %s" % kept)
    nodisplay.check(nodisplay.read_text(os.path.join(files, "RPT260307.log")) == "day 7", "the newest file's text")
    trashed = sorted(os.listdir(os.path.join(trash, "files")))
    nodisplay.check(trashed == ["RPT2603%02d.log" % d for d in range(1, 5)], "in the Trash: %s" % trashed)
    for d in range(1, 5):
        name = "RPT2603%02d.log" % d
        nodisplay.check(nodisplay.read_text(os.path.join(trash, "files", name)) == "day %d" % d, name)
        info = nodisplay.read_text(os.path.join(trash, "info", name + ".trashinfo"))
        nodisplay.check(re.fullmatch(r"\[Trash Info\]\nPath=%s/%s\nDeletionDate=2026-03-%02dT10:05:0\d\n"
                                     % (re.escape(files), name, d + 3), info), "%s.trashinfo: %r" % (name, info))
    for name in bystanders:
        nodisplay.check(nodisplay.read_text(os.path.join(files, name)) == name, "%s was touched" % name)


def still_open(program, root):
    files = os.path.join(root, "open")
    os.makedirs(files)
    app = os.path.join(files, "app.log")
    nodisplay.touch(app)
    settings = os.path.join(root, "open.stj")
    nodisplay.write_lines(settings, nodisplay.settings_lines([session(app, "W")]))
    home = os.path.join(root, "home")
    with open(app, "a") as out:
        writer = subprocess.Popen(["sh", "-c", "i=0; while :; do i=$((i+1)); echo $i; sleep 0.05; done"],
                                  stdout=out, stdin=subprocess.DEVNULL)
    try:
        note = list_output(program, settings, nodisplay.environment(home, "2026-03-04 10:04:50"),
                           status=1)[1].split("\t")[4]
        nodisplay.check(re.fullmatch(r"input file still open by PID %d \(sh\)(, PID \d+ \(sleep\))?" % writer.pid, note),
                        "--list's note: %r" % note)
        run = Run(program, settings, nodisplay.environment(home, "2026-03-04 10:04:58"), root, "open")
        try:
            run.wait_for(" has been renamed %s/W260304.log" % files)
            line = run.wait_for(" : Warning: app.log is still open by PID %d (sh)" % writer.pid)
            nodisplay.check(line.endswith(": it keeps writing into W260304.log"), "the warning: %r" % line)
            run.terminate()
        finally:
            run.close()
        renamed = os.path.join(files, "W260304.log")
        size = os.path.getsize(renamed)
        wait_until(lambda: os.path.getsize(renamed) > size, "the writer writing on into the renamed file")
    finally:
        writer.kill()
        writer.wait()


WRITER = r"""
import os, sys, time
path, stop = sys.argv[1], sys.argv[2]
n = 0
with open(path, "a", buffering=1) as f:
    while not os.path.exists(stop):
        n += 1
        f.write("line %d\n" % n)
        time.sleep(0.001)
print(n)
"""


def copy_then_truncate(program, root):
    files = os.path.join(root, "copy")
    os.makedirs(files)
    app = os.path.join(files, "app.log")
    nodisplay.touch(app)
    settings = os.path.join(root, "copy.stj")
    nodisplay.write_lines(settings, nodisplay.settings_lines([session(app, "C", ("WhenOpen", "1"))]))
    stop = os.path.join(root, "stop-writing")
    writer = subprocess.Popen([sys.executable, "-c", WRITER, app, stop], stdout=subprocess.PIPE,
                              stdin=subprocess.DEVNULL, text=True)
    try:
        wait_until(lambda: os.path.getsize(app) > 0, "the writer's first line")
        run = Run(program, settings, nodisplay.environment(os.path.join(root, "home"), "2026-03-04 10:04:58"),
                  root, "copy")
        try:
            line = run.wait_for(" has been copied to %s/C260304.log and emptied, as PID %d (" % (files, writer.pid))
            run.terminate()
        finally:
            run.close()
        copied = os.path.join(files, "C260304.log")
        # The writer goes on into the emptied file for a while.
        wait_until(lambda: os.path.getsize(app) > 2000, "lines after the truncate")
    finally:
        nodisplay.touch(stop)
        out, _ = writer.communicate(timeout=EXIT_DEADLINE_S)
    count = int(out.strip())
    lost = int(re.search(r"; (?:at least )?(\d+) bytes? arrived between the last copy and the truncate$", line).group(1))
    numbers = []
    for path in (copied, app):
        numbers += [int(l.split()[1]) for l in nodisplay.read_text(path).splitlines()]
    nodisplay.check(len(numbers) == len(set(numbers)), "a line is in both files")
    missing = sorted(set(range(1, count + 1)) - set(numbers))
    missing_bytes = sum(len("line %d\n" % n) for n in missing)
    nodisplay.check(missing_bytes <= lost, "lines %s are lost (%d bytes), the entry counts %d bytes"
                    % (missing[:10], missing_bytes, lost))
    nodisplay.check(count > 100 and numbers and max(numbers) == count, "%d lines written, last seen %s" % (count, max(numbers)))
    return count, lost


def run(program, root):
    started = time.monotonic()
    seven_days(program, root)
    still_open(program, root)
    count, lost = copy_then_truncate(program, root)
    return ("tidy: seven days with KeepCount=3, a file still open, copy then truncate of %d lines "
            "(%d bytes lost); %.0f s" % (count, lost, time.monotonic() - started))


def print_outputs(root):
    for name in sorted(os.listdir(root)):
        if name.endswith((".out", ".err")):
            print("--- %s ---\n%s" % (name, nodisplay.read_text(os.path.join(root, name))))


def main():
    return nodisplay.main(__doc__, "tidy-", run, print_outputs)


if __name__ == "__main__":
    sys.exit(main())
