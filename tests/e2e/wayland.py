#!/usr/bin/env python3
"""The real program under a Wayland compositor (weston's headless backend).

A place and a size are stored beforehand, as an X11 run leaves them. Then:
- the program starts on Wayland and listens for a later start;
- a later start, given an activation token by the desktop
  (XDG_ACTIVATION_TOKEN), hands it over with its command line and ends with 0;
  the running program brings its window to the front with that token;
- SIGTERM ends the program with 0; the size is stored anew, and the place
  stored under X11 is still there, untouched: on Wayland the program knows no
  place of its own to store.

Skipped (77) where weston or Qt's Wayland plugin is not installed.

Usage: wayland.py PROGRAM WORK-FOLDER
"""

import glob
import os
import shutil
import signal
import subprocess
import sys
import time

import nodisplay

START_DEADLINE_S = 20
EXIT_DEADLINE_S = 15
SKIP = 77
TOKEN = "e2e-activation-token-1"


def wayland_plugin():
    return glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so")


def wait_for(condition, what, deadline_s, alive=None):
    deadline = time.monotonic() + deadline_s
    while not condition():
        if alive is not None:
            alive()
        nodisplay.check(time.monotonic() < deadline, "%s: not within %d s" % (what, deadline_s))
        time.sleep(0.1)


def run(program, root):
    home = os.path.join(root, "home")
    os.makedirs(home)
    env = nodisplay.environment(home)
    runtime = env["XDG_RUNTIME_DIR"]
    socket = "stampel-wayland-test"
    env["WAYLAND_DISPLAY"] = socket
    env["QT_QPA_PLATFORM"] = "wayland"
    env["QT_LOGGING_RULES"] = "stampel.window.info=true"

    config = os.path.join(env["XDG_CONFIG_HOME"], "Stampel")
    os.makedirs(config)
    store = os.path.join(config, "Stampel.conf")
    nodisplay.write_lines(store, ["[Settings]", "MainLeft=3000", "MainTop=1500", "MainWidth=9000",
                                  "MainHeight=7500"])
    jobs = os.path.join(root, "jobs.stj")
    nodisplay.write_lines(jobs, nodisplay.settings_lines([[("InputFile", os.path.join(root, "in.log"))]]))

    weston_log = open(os.path.join(root, "weston.log"), "w")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=" + socket,
                               "--idle-time=0", "--no-config"],
                              env=env, stdout=weston_log, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL)
    first = None
    try:
        wait_for(lambda: os.path.exists(os.path.join(runtime, socket)), "weston's socket", START_DEADLINE_S)
        first_err = os.path.join(root, "first.err")
        with open(first_err, "w") as err:
            first = subprocess.Popen([program, jobs], env=env, stdout=subprocess.DEVNULL, stderr=err,
                                     stdin=subprocess.DEVNULL)

        def alive():
            nodisplay.check(first.poll() is None, "the program ended with %s: %s"
                            % (first.returncode, nodisplay.read_text(first_err)))

        wait_for(lambda: os.path.exists(os.path.join(runtime, "stampel.socket")),
                 "the program's socket", START_DEADLINE_S, alive)
        time.sleep(0.5)

        second_env = dict(env)
        second_env["XDG_ACTIVATION_TOKEN"] = TOKEN
        second = subprocess.run([program], env=second_env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=EXIT_DEADLINE_S)
        nodisplay.check(second.returncode == 0, "the later start ended with %d: %s"
                        % (second.returncode, second.stderr.decode(errors="replace")))
        wait_for(lambda: TOKEN in nodisplay.read_text(first_err),
                 "the running program using the handed-over token", START_DEADLINE_S, alive)

        first.send_signal(signal.SIGTERM)
        try:
            status = first.wait(timeout=EXIT_DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise AssertionError("no end within %d s of SIGTERM" % EXIT_DEADLINE_S)
        nodisplay.check(status == 0, "SIGTERM: exit %d: %s" % (status, nodisplay.read_text(first_err)))
    finally:
        if first is not None and first.poll() is None:
            first.kill()
            first.wait()
        weston.terminate()
        try:
            weston.wait(timeout=10)
        except subprocess.TimeoutExpired:
            weston.kill()
            weston.wait()
        weston_log.close()

    stored = nodisplay.read_ini(store).get("settings", {})
    nodisplay.check(stored.get("mainleft") == "3000" and stored.get("maintop") == "1500",
                    "the place stored under X11 was changed on Wayland: %s" % stored)
    # The stored size was applied, and is stored again as the window had it.
    nodisplay.check(stored.get("mainwidth") == "9000" and stored.get("mainheight") == "7500",
                    "the size was not applied and stored back: %s" % stored)
    return ("Wayland: the later start's activation token handed over, the size stored (%sx%s twips), "
            "the place left as X11 stored it" % (stored.get("mainwidth"), stored.get("mainheight")))


def main():
    if not shutil.which("weston") or not wayland_plugin():
        print("weston or Qt's Wayland plugin is not installed (scripts/install-deps.sh installs them): skipped")
        return SKIP
    return nodisplay.main(__doc__.strip().splitlines()[-1], "wayland-", run)


if __name__ == "__main__":
    sys.exit(main())
