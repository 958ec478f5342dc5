#!/usr/bin/env python3
"""One Stampel per user session, tried with the real program on an X server.

Run under xvfb-run. A first start (no command line) runs and listens in its
runtime folder. Then, with it running:
- a start without a command line hands over and ends with 0 (the running
  program comes to the front);
- a start with a relative settings file path, from another folder, hands it
  over and ends with 0; the running program opens that file as File Open does;
- --help, --version and --list answer as ever;
- with the running program stopped (SIGSTOP), a start says on stderr that it
  does not answer, shows a box (closed here with SIGTERM) and ends non-zero.
SIGTERM then ends the first program, whose default.stj holds the handed-over
file's sessions, none of them activated. Last, a program killed outright
leaves its socket behind: the next start runs all the same, and answers.

Usage: single_instance.py PROGRAM WORK-FOLDER
"""

import os
import shutil
import signal
import subprocess
import sys
import time

import nodisplay

START_DEADLINE_S = 20
EXIT_DEADLINE_S = 15



def environment(home):
    env = nodisplay.environment(home)
    # The X server of xvfb-run, and nothing of a desktop session.
    env["DISPLAY"] = os.environ["DISPLAY"]
    if "XAUTHORITY" in os.environ:
        env["XAUTHORITY"] = os.environ["XAUTHORITY"]
    return env


class Program:
    def __init__(self, program, args, env, root, name, cwd):
        self.err_path = os.path.join(root, name + ".err")
        self.err = open(self.err_path, "w")
        self.started = time.monotonic()
        self.proc = subprocess.Popen([program] + args, env=env, stdout=subprocess.DEVNULL,
                                     stderr=self.err, stdin=subprocess.DEVNULL, cwd=cwd)

    def stderr(self):
        return nodisplay.read_text(self.err_path)

    def wait(self, what):
        try:
            status = self.proc.wait(timeout=EXIT_DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise AssertionError("%s: no end within %d s" % (what, EXIT_DEADLINE_S))
        return status, time.monotonic() - self.started

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()


def wait_for_socket(path, first):
    deadline = time.monotonic() + START_DEADLINE_S
    while not os.path.exists(path):
        nodisplay.check(first.proc.poll() is None, "the first program ended with %s: %s"
              % (first.proc.returncode, first.stderr()))
        nodisplay.check(time.monotonic() < deadline, "no socket %s within %d s" % (path, START_DEADLINE_S))
        time.sleep(0.1)
    time.sleep(0.5)


def run(program, root):
    program_dir = os.path.join(root, "program")
    os.makedirs(program_dir)
    copied = os.path.join(program_dir, "stampel")
    shutil.copy2(program, copied)
    home = os.path.join(root, "home")
    env = environment(home)
    socket = os.path.join(home, "runtime", "stampel.socket")
    elsewhere = os.path.join(root, "elsewhere")
    os.makedirs(elsewhere)
    settings = os.path.join(elsewhere, "night.stj")
    nodisplay.write_lines(settings, nodisplay.settings_lines([
        [("InputFile", "/nowhere/a.log"), ("Hour", "6"), ("Min", "30"), ("AutoActivate", "1")],
        [("InputFile", "/nowhere/b.log"), ("Hour", "7"), ("Min", "45")],
    ]))
    timings = []
    started = []

    def start(args, name, cwd=root):
        p = Program(copied, args, env, root, name, cwd)
        started.append(p)
        return p

    try:
        first = start([], "first")
        wait_for_socket(socket, first)

        for args, name, cwd in (([], "bare", root), (["night.stj"], "with-file", elsewhere)):
            p = start(args, name, cwd)
            status, took = p.wait("a second start " + name)
            nodisplay.check(status == 0, "a second start %s ended with %d: %s" % (name, status, p.stderr()))
            timings.append("%s %.2f s" % (name, took))
            nodisplay.check(first.proc.poll() is None, "the first program ended after a second start")

        # --list ends with 1: the file's active session has no input file.
        for args, expect, code in ((["--version"], "Stampel ", 0), (["--help"], "Usage:", 0),
                                   (["--list", settings], "session\tstate", 1)):
            out = subprocess.run([copied] + args, env=env, capture_output=True, text=True,
                                 timeout=EXIT_DEADLINE_S)
            nodisplay.check(out.returncode == code and out.stdout.startswith(expect),
                  "%s with a program running: %d %r" % (args[0], out.returncode, out.stdout))

        first.proc.send_signal(signal.SIGSTOP)
        try:
            stuck = start([], "stuck")
            deadline = time.monotonic() + EXIT_DEADLINE_S
            while "does not answer" not in stuck.stderr():
                nodisplay.check(stuck.proc.poll() is None, "a start beside a stopped program ended with %s: %s"
                      % (stuck.proc.returncode, stuck.stderr()))
                nodisplay.check(time.monotonic() < deadline, "no word on stderr that the program does not answer")
                time.sleep(0.1)
            timings.append("no answer said after %.2f s" % (time.monotonic() - stuck.started))
            time.sleep(0.5)
            nodisplay.check(stuck.proc.poll() is None, "the message box was not shown")
            stuck.proc.send_signal(signal.SIGTERM)
            status, _ = stuck.wait("the start that found no answer")
            nodisplay.check(status != 0, "a start that found no answer ended with 0")
        finally:
            first.proc.send_signal(signal.SIGCONT)

        first.proc.send_signal(signal.SIGTERM)
        status, _ = first.wait("the first program after SIGTERM")
        nodisplay.check(status == 0, "the first program ended with %d" % status)
        saved = nodisplay.read_lines(os.path.join(program_dir, "default.stj"))
        nodisplay.check("NumSessions=2" in saved and "InputFile=/nowhere/b.log" in saved,
              "default.stj does not hold the handed-over file's sessions:\n%s" % "\n".join(saved))
        nodisplay.check("AutoActivate=1" not in saved, "File Open activated a session:\n%s" % "\n".join(saved))

        # A program killed outright leaves its socket; the lock went with it.
        crashed = start([], "crashed")
        wait_for_socket(socket, crashed)
        crashed.proc.kill()
        crashed.proc.wait()
        nodisplay.check(os.path.exists(socket), "the killed program's socket is gone (nothing left to test)")
        again = start([], "again")
        time.sleep(1)
        nodisplay.check(again.proc.poll() is None, "a start after a crash ended with %s: %s"
              % (again.proc.returncode, again.stderr()))
        p = start([], "after-crash")
        status, _ = p.wait("a second start after a crash")
        nodisplay.check(status == 0, "a second start after a crash ended with %d: %s" % (status, p.stderr()))
        again.proc.send_signal(signal.SIGTERM)
        status, _ = again.wait("the program started after a crash")
        nodisplay.check(status == 0, "the program started after a crash ended with %d" % status)
    finally:
        for p in started:
            p.close()
    return timings


def main():
    if not os.environ.get("DISPLAY"):
        print("FAILED: no X server; run under xvfb-run -a")
        return 1
    return nodisplay.main(__doc__, "single-", lambda program, root: "one Stampel per user session: " + "; ".join(run(program, root)))


if __name__ == "__main__":
    sys.exit(main())
