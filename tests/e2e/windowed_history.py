#!/usr/bin/env python3
"""The windowed program on an X server of its own, under a faked clock: the
renames missed while it was not running, and an undo from the history pane.

The real program starts on Friday 2026-03-06 at 11:00 (faked) with one active
daily session set for 10:05 AM, catch-up on, whose settings file says it last
ran on Tuesday: it says in one history entry that it missed Wednesday's and
Thursday's renames, then catches up Friday's at once. Then, as a person would
with keyboard and mouse (xdotool): a click into the history pane, Ctrl+End and
Up onto the rename's entry, the menu key, and "u" for "Undo this rename": the
dated file goes back to its old name. File > Save Log File As... writes the
history, which holds the missed renames' entry and the undo's. SIGTERM ends
the program with 0; its default.stj keeps LastRename (an undo does not give
the day back), LastRun and LastResult of the catch-up.

A window manager (openbox) runs on the X server when there is one.

Usage: windowed_history.py PROGRAM WORK-FOLDER
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

import nodisplay

START = "2026-03-06 11:00:00"
DEADLINE_S = 30
EXIT_DEADLINE_S = 15


def xdotool(*args):
    done = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True, timeout=30)
    return done.stdout.strip()


def wait_for(condition, what, proc, err_path):
    deadline = time.monotonic() + DEADLINE_S
    while not condition():
        nodisplay.check(proc.poll() is None, "the program ended with %s: %s"
                        % (proc.returncode, nodisplay.read_text(err_path)))
        nodisplay.check(time.monotonic() < deadline, "%s: not within %d s" % (what, DEADLINE_S))
        time.sleep(0.2)


def main_window(proc, err_path):
    """The main window's id and geometry (x, y, width, height)."""
    found = []

    def visible():
        found[:] = xdotool("search", "--onlyvisible", "--pid", proc.pid, "--name", "^Stampel").split()
        return bool(found)

    try:
        wait_for(visible, "the main window shows", proc, err_path)
    except AssertionError:
        for w in xdotool("search", "--name", ".").split():
            print("window", w, repr(xdotool("getwindowname", w)), xdotool("getwindowpid", w),
                  xdotool("getwindowgeometry", w).replace("\n", " "))
        raise
    window = found[0]
    geometry = {}
    for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        geometry[key] = int(value) if value.lstrip("-").isdigit() else value
    return window, geometry


def run(program, root):
    program_dir = os.path.join(root, "program")
    files = os.path.join(root, "files")
    os.makedirs(program_dir)
    os.makedirs(files)
    copied = os.path.join(program_dir, "stampel")
    shutil.copy2(program, copied)
    source = os.path.join(files, "a.log")
    renamed = os.path.join(files, "A2026-03-06.log")
    nodisplay.touch(source, "friday's data")

    settings = os.path.join(root, "jobs.stj")
    nodisplay.write_lines(settings, nodisplay.settings_lines([[
        ("InputFile", source), ("FileExtension", "log"), ("Preamble", "A"), ("Hour", "9"), ("Min", "05"),
        ("AmPm", "0"), ("Frequency", "0"), ("AutoActivate", "1"), ("CatchUp", "1"),
        ("LastRename", "2026-03-03"), ("DateFormat", "2"), ("OnCollision", "0"),
        ("LastRun", "2026-03-03 10:05"), ("LastResult", "renamed to A2026-03-03.log")]]))

    home = os.path.join(root, "home")
    env = nodisplay.environment(home, START)
    env["DISPLAY"] = os.environ["DISPLAY"]
    if "XAUTHORITY" in os.environ:
        env["XAUTHORITY"] = os.environ["XAUTHORITY"]
    # A window wide enough that an entry takes one line.
    placement = os.path.join(home, "config", "Stampel")
    os.makedirs(placement)
    with open(os.path.join(placement, "Stampel.conf"), "w") as f:
        f.write("[Settings]\nMainLeft=0\nMainTop=0\nMainWidth=16500\nMainHeight=10500\n")

    wm = None
    if shutil.which("openbox") and shutil.which("xprop"):
        wm_env = {k: v for k, v in env.items() if k not in ("LD_PRELOAD", "FAKETIME")}
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=wm_env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        # The program's window is mapped once the window manager manages the screen.
        deadline = time.monotonic() + DEADLINE_S
        while "window id" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                capture_output=True, text=True, env=wm_env).stdout:
            nodisplay.check(wm.poll() is None, "openbox ended with %s" % wm.returncode)
            nodisplay.check(time.monotonic() < deadline, "openbox did not start within %d s" % DEADLINE_S)
            time.sleep(0.1)
    def focus(window):
        # Activated through the window manager; without one, the keyboard is given to it.
        xdotool("windowactivate" if wm else "windowfocus", "--sync", window)

    err_path = os.path.join(root, "stderr.txt")
    log = os.path.join(root, "history.log")
    with open(err_path, "w") as err:
        proc = subprocess.Popen([copied, settings], env=env, stdout=subprocess.DEVNULL, stderr=err,
                                stdin=subprocess.DEVNULL, cwd=root)
        try:
            wait_for(lambda: os.path.exists(renamed), "the catch-up", proc, err_path)
            window, g = main_window(proc, err_path)
            nodisplay.wait_until_idle(proc)

            # Into the history pane, at the bottom above the status bar, then
            # onto the last entry (the catch-up) and its menu.
            focus(window)
            xdotool("mousemove", "--sync", g["X"] + g["WIDTH"] // 2, g["Y"] + g["HEIGHT"] - 60)
            xdotool("click", 1)
            time.sleep(0.3)
            xdotool("key", "--clearmodifiers", "ctrl+End", "Up")
            time.sleep(0.3)
            xdotool("key", "--clearmodifiers", "Menu")
            time.sleep(0.5)
            xdotool("key", "--clearmodifiers", "u")
            wait_for(lambda: os.path.exists(source) and not os.path.exists(renamed), "the undo", proc, err_path)
            nodisplay.check(nodisplay.read_text(source) == "friday's data", "the undone file's content")

            # File > Save Log File As..., the file's path typed into its dialog.
            nodisplay.wait_until_idle(proc)
            focus(window)
            xdotool("key", "--clearmodifiers", "alt+f")
            time.sleep(0.5)
            xdotool("key", "--clearmodifiers", "l")
            time.sleep(1.0)
            xdotool("type", "--delay", 20, log)
            xdotool("key", "--clearmodifiers", "Return")
            wait_for(lambda: os.path.exists(log), "the saved log", proc, err_path)
            nodisplay.wait_until_idle(proc)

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
            if wm:
                wm.terminate()
                wm.wait()

    # The entries after their timestamps: the faked clock runs on at the real
    # pace, so start-up may take a second past 11:00:00.
    lines = nodisplay.read_lines(log)
    stamp = re.compile(r"^ 3/6/2026 11:0[0-5]:[0-5][0-9] AM ")
    nodisplay.check(all(stamp.match(line) for line in lines), "the log's timestamps:\n%s" % "\n".join(lines))
    texts = [stamp.sub("", line) for line in lines]
    missed = ": File Stampel 1 missed 2 renames (4 Mar, 5 Mar): Stampel was not running"
    caught = "%s has been renamed %s (caught up)" % (source, renamed)
    undone = ": Undone: %s has been renamed back to %s" % (renamed, source)
    for text in (missed, caught, undone):
        nodisplay.check(texts.count(text) == 1, "%r in the log:\n%s" % (text, "\n".join(lines)))
    nodisplay.check(texts.index(missed) < texts.index(caught) < texts.index(undone),
                    "the entries' order:\n%s" % "\n".join(lines))

    saved = nodisplay.read_ini(os.path.join(program_dir, "default.stj"))["session1"]
    got = (saved.get("lastrename"), saved.get("lastrun"), saved.get("lastresult"))
    nodisplay.check(got == ("2026-03-06", "2026-03-06 11:00", "renamed to A2026-03-06.log (caught up)"),
                    "LastRename, LastRun and LastResult in default.stj: %r" % (got,))
    return "windowed program: 2 missed renames reported at start-up, the catch-up undone from the history pane"


def main():
    return nodisplay.main(__doc__, "history-", run)


if __name__ == "__main__":
    sys.exit(main())
