#!/usr/bin/env python3
"""One Stampel per user session, tried with the real program on an X server.

Run under xvfb-run. A first start (no command line) runs and listens in its
runtime folder. Then, with it running:
- a start without a command line hands over and ends with 0 (the running
  program comes to the front);
- a start with a relative settings file path, from another folder, hands it
  over and ends with 0; the running program opens that file as File Open does;
- --help, --version and --list answer as ever;
- with the running program stopped (SIGSTOP), a start with another settings
  file says on stderr that it does not answer and ends with 3 on its own
  within 10 s, its box closed by itself; the running program, going on
  (SIGCONT), never opens that file.
SIGTERM then ends the first program, whose default.stj holds the handed-over
file's sessions, none of them activated.

A first program still loading a default.stj of 1,500 sessions answers a start
with a settings file at once (exit 0), and opens the file once it has loaded.
A first program whose runtime folder is too long for a socket's path listens
all the same, and takes a start's settings file. Last, a program killed
outright leaves its socket behind: the next start runs all the same, and
answers.

Usage: single_instance.py PROGRAM WORK-FOLDER
"""

import fcntl
import os
import shutil
import signal
import subprocess
import sys
import time

import nodisplay

START_DEADLINE_S = 20
EXIT_DEADLINE_S = 15
# A second start ends within this long, whatever the running program does.
SECOND_START_S = 10
LOAD_DEADLINE_S = 150
IDLE_DEADLINE_S = 60
NO_ANSWER = ("stampel: Stampel is already running, but it does not answer. "
             "Close it (or end it) and start Stampel again.")


def environment(home, runtime=None):
    env = nodisplay.environment(home)
    # The X server of xvfb-run, and nothing of a desktop session.
    env["DISPLAY"] = os.environ["DISPLAY"]
    if "XAUTHORITY" in os.environ:
        env["XAUTHORITY"] = os.environ["XAUTHORITY"]
    if runtime:
        env["XDG_RUNTIME_DIR"] = runtime
    return env


class Program:
    def __init__(self, program, args, env, root, name, cwd):
        self.err_path = os.path.join(root, name + ".err")
        self.out_path = os.path.join(root, name + ".out")
        self.err = open(self.err_path, "w")
        self.out = open(self.out_path, "w")
        self.started = time.monotonic()
        self.proc = subprocess.Popen([program] + args, env=env, stdout=self.out,
                                     stderr=self.err, stdin=subprocess.DEVNULL, cwd=cwd)

    def stderr(self):
        return nodisplay.read_text(self.err_path)

    def stdout(self):
        return nodisplay.read_text(self.out_path)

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
        self.out.close()


def wait_for_socket(path, first):
    deadline = time.monotonic() + START_DEADLINE_S
    while not os.path.exists(path):
        nodisplay.check(first.proc.poll() is None, "the first program ended with %s: %s"
              % (first.proc.returncode, first.stderr()))
        nodisplay.check(time.monotonic() < deadline, "no socket %s within %d s" % (path, START_DEADLINE_S))
        time.sleep(0.1)
    time.sleep(0.5)


def lock_held(runtime):
    """Whether a program holds the lock in `runtime`: it listens from then on."""
    try:
        fd = os.open(os.path.join(runtime, "stampel.lock"), os.O_RDWR)
    except FileNotFoundError:
        return False
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        return True
    finally:
        os.close(fd)
    return False


def wait_for_lock(runtime, first):
    deadline = time.monotonic() + START_DEADLINE_S
    while not lock_held(runtime):
        nodisplay.check(first.proc.poll() is None, "the first program ended with %s: %s"
              % (first.proc.returncode, first.stderr()))
        nodisplay.check(time.monotonic() < deadline, "no lock held in %s within %d s" % (runtime, START_DEADLINE_S))
        time.sleep(0.05)


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def wait_until_idle(p):
    """Until the program has used no processor time for half a second: what
    it was given to do is done."""
    deadline = time.monotonic() + IDLE_DEADLINE_S
    time.sleep(0.5)
    last = cpu_ticks(p.proc.pid)
    quiet_since = None
    while True:
        nodisplay.check(p.proc.poll() is None, "the program ended with %s: %s" % (p.proc.returncode, p.stderr()))
        nodisplay.check(time.monotonic() < deadline, "the program did not come to rest within %d s" % IDLE_DEADLINE_S)
        time.sleep(0.1)
        now = cpu_ticks(p.proc.pid)
        if now != last:
            last, quiet_since = now, None
        elif quiet_since is None:
            quiet_since = time.monotonic()
        elif time.monotonic() - quiet_since >= 0.5:
            return


def hand_over(start, args, name, cwd, first, **env):
    p = start(args, name, cwd, **env)
    status, took = p.wait("a second start " + name)
    nodisplay.check(status == 0, "a second start %s ended with %d: %s" % (name, status, p.stderr()))
    nodisplay.check(took < SECOND_START_S, "a second start %s took %.1f s" % (name, took))
    nodisplay.check(first.proc.poll() is None, "the first program ended after a second start")
    return took


def end_and_read(first, program_dir, what):
    first.proc.send_signal(signal.SIGTERM)
    status, _ = first.wait(what + " after SIGTERM")
    nodisplay.check(status == 0, "%s ended with %d" % (what, status))
    return nodisplay.read_lines(os.path.join(program_dir, "default.stj"))


def holds_night(saved):
    return "NumSessions=2" in saved and "InputFile=/nowhere/b.log" in saved


def run(program, root):
    def copy_program(name):
        folder = os.path.join(root, name)
        os.makedirs(folder)
        copied = os.path.join(folder, "stampel")
        shutil.copy2(program, copied)
        return folder, copied

    program_dir, copied = copy_program("program")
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
    refused = os.path.join(elsewhere, "refused.stj")
    nodisplay.write_lines(refused, nodisplay.settings_lines([[("InputFile", "/nowhere/refused.log")]]))
    timings = []
    started = []

    def start(args, name, cwd=root, env=env, path=copied):
        p = Program(path, args, env, root, name, cwd)
        started.append(p)
        return p

    try:
        first = start([], "first")
        wait_for_socket(socket, first)

        for args, name, cwd in (([], "bare", root), (["night.stj"], "with-file", elsewhere)):
            timings.append("%s %.2f s" % (name, hand_over(start, args, name, cwd, first)))

        # --list ends with 1: the file's active session has no input file.
        for args, expect, code in ((["--version"], "Stampel ", 0), (["--help"], "Usage:", 0),
                                   (["--list", settings], "session\tstate", 1)):
            out = subprocess.run([copied] + args, env=env, capture_output=True, text=True,
                                 timeout=EXIT_DEADLINE_S)
            nodisplay.check(out.returncode == code and out.stdout.startswith(expect),
                  "%s with a program running: %d %r" % (args[0], out.returncode, out.stdout))

        # A stopped program: the start ends by itself, and what it asked for
        # is never done, also once the program goes on.
        first.proc.send_signal(signal.SIGSTOP)
        try:
            stuck = start([refused], "stuck")
            status, took = stuck.wait("the start that found no answer")
            nodisplay.check(NO_ANSWER in stuck.stderr(), "the start's message: %r" % stuck.stderr())
            nodisplay.check(status == 3, "a start that found no answer ended with %d" % status)
            nodisplay.check(took < SECOND_START_S, "a start that found no answer took %.1f s" % took)
            timings.append("no answer, ended by itself after %.2f s" % took)
        finally:
            first.proc.send_signal(signal.SIGCONT)
        wait_until_idle(first)

        saved = end_and_read(first, program_dir, "the first program")
        nodisplay.check(holds_night(saved), "default.stj does not hold the handed-over file's sessions:\n%s"
                        % "\n".join(saved))
        nodisplay.check("AutoActivate=1" not in saved, "File Open activated a session:\n%s" % "\n".join(saved))

        # Still loading: the answer comes at once, the file opens after.
        loading_dir, loading = copy_program("loading")
        many = [[("InputFile", "/nowhere/f%d.log" % n), ("Hour", "6"), ("Min", "30")] for n in range(1, 1501)]
        nodisplay.write_lines(os.path.join(loading_dir, "default.stj"), nodisplay.settings_lines(many))
        loading_home = os.path.join(root, "loading-home")
        loading_env = environment(loading_home)
        loading_env["STAMPEL_BENCH_PROBE"] = "1"
        busy = start([], "busy", env=loading_env, path=loading)
        wait_for_lock(nodisplay.runtime_folder(loading_home), busy)
        took = hand_over(start, [settings], "while-loading", root, busy, env=loading_env)
        loaded = "usable" in busy.stdout()
        timings.append("while loading %.2f s%s" % (took, " (but loading was over)" if loaded else ""))
        deadline = time.monotonic() + LOAD_DEADLINE_S
        while "usable" not in busy.stdout():
            nodisplay.check(busy.proc.poll() is None, "the loading program ended: %s" % busy.stderr())
            nodisplay.check(time.monotonic() < deadline, "no end of loading within %d s" % LOAD_DEADLINE_S)
            time.sleep(0.2)
        wait_until_idle(busy)
        saved = end_and_read(busy, loading_dir, "the loading program")
        nodisplay.check(holds_night(saved), "the file handed over while loading was not opened:\n%s"
                        % "\n".join(saved[:5]))

        # A runtime folder too long for a socket's path (about 108 bytes).
        long_dir, long_program = copy_program("long")
        long_runtime = os.path.join(root, "r" * 60, "t" * 60)
        os.makedirs(long_runtime, mode=0o700)
        nodisplay.check(len(os.fsencode(long_runtime)) > 120, "the runtime folder is not long enough")
        long_env = environment(os.path.join(root, "long-home"), long_runtime)
        deep = start([], "deep", env=long_env, path=long_program)
        wait_for_lock(long_runtime, deep)
        hand_over(start, [settings], "into-long-runtime", root, deep, env=long_env)
        nodisplay.check("listen" not in deep.stderr(), "the first program: %s" % deep.stderr())
        wait_until_idle(deep)
        saved = end_and_read(deep, long_dir, "the program with a long runtime folder")
        nodisplay.check(holds_night(saved), "the file handed over was not opened:\n%s" % "\n".join(saved))
        timings.append("long runtime folder")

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
