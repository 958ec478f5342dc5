#!/usr/bin/env python3
"""Stampel told to end while it is busy, from the outside.

Each case starts a copy of the program offscreen, in a folder of its own so
that its default settings file lands beside it, with per-user folders of its
own; waits until the program sits idle in a message loop (no processor time
used for a while); sends a signal; and checks that the program ends with
status 0 through its closing steps, and what it left in default.stj and the
per-user placement store.

Usage: unattended_end.py PROGRAM WORK-FOLDER
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

IDLE_DEADLINE_S = 60
EXIT_DEADLINE_S = 10


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def session(n, input_file, minute, auto_activate):
    lines = ["[Session%d]" % n, "InputFile=" + input_file, "Hour=6"]
    if minute is not None:
        lines.append("Min=" + minute)
    lines.append("AutoActivate=%d" % auto_activate)
    return lines


def stj(lines):
    return "".join(line + "\r\n" for line in lines).encode()


def read_ini(path):
    """Sections and keys in lower case, values with blanks at both ends dropped."""
    sections = {}
    current = None
    with open(path, newline="") as f:
        for raw in f.read().splitlines():
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].strip().lower(), {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current[key.strip().lower()] = value.strip()
    return sections


def program_environment(home):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
        env.pop(name, None)
    runtime = os.path.join(home, "runtime")
    for folder in (home, os.path.join(home, "config"), os.path.join(home, "data"), runtime):
        os.makedirs(folder, exist_ok=True)
    os.chmod(runtime, 0o700)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "LANG": "en_US.UTF-8",
        "LC_ALL": "en_US.UTF-8",
        "TZ": "UTC",
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_RUNTIME_DIR": runtime,
    })
    return env


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def wait_until_idle(proc):
    """Waits until the program has used no processor time for half a second:
    it then waits in a message loop for something to happen."""
    deadline = time.monotonic() + IDLE_DEADLINE_S
    time.sleep(0.5)
    last = cpu_ticks(proc.pid)
    quiet_since = None
    while time.monotonic() < deadline:
        check(proc.poll() is None, "the program ended on its own, with status %s" % proc.returncode)
        time.sleep(0.1)
        now = cpu_ticks(proc.pid)
        if now != last:
            last, quiet_since = now, None
        elif quiet_since is None:
            quiet_since = time.monotonic()
        elif time.monotonic() - quiet_since >= 0.5:
            return
    raise TestFailure("the program did not come to rest within %d s" % IDLE_DEADLINE_S)


def wait_until_busy(proc, cpu_seconds=1.0):
    """Waits until the program has used `cpu_seconds` of processor time: it is
    then well into its work (a long load)."""
    ticks = os.sysconf("SC_CLK_TCK") * cpu_seconds
    deadline = time.monotonic() + IDLE_DEADLINE_S
    while time.monotonic() < deadline:
        check(proc.poll() is None, "the program ended on its own, with status %s" % proc.returncode)
        if cpu_ticks(proc.pid) >= ticks:
            return
        time.sleep(0.05)
    raise TestFailure("the program did not get busy within %d s" % IDLE_DEADLINE_S)


def run_case(program, root, name, files, args, signum, expect, wait=wait_until_idle):
    folder = os.path.join(root, name.replace(" ", "-"))
    program_dir = os.path.join(folder, "program")
    os.makedirs(program_dir)
    copied = os.path.join(program_dir, "stampel")
    shutil.copy2(program, copied)
    for rel, content in files.items():
        with open(os.path.join(folder, rel), "wb") as f:
            f.write(content)
    home = os.path.join(folder, "home")
    env = program_environment(home)
    with open(os.path.join(folder, "stderr.txt"), "w") as err:
        proc = subprocess.Popen([copied] + [a.format(folder=folder) for a in args], env=env,
                                stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL,
                                cwd=folder)
        try:
            wait(proc)
            proc.send_signal(signum)
            try:
                status = proc.wait(timeout=EXIT_DEADLINE_S)
            except subprocess.TimeoutExpired:
                raise TestFailure("did not end within %d s of the signal" % EXIT_DEADLINE_S)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    with open(os.path.join(folder, "stderr.txt")) as f:
        stderr = f.read()
    check(status == 0, "ended with status %s after the signal; its error output:\n%s" % (status, stderr))
    placement = os.path.join(home, "config", "Stampel", "Stampel.conf")
    check(os.path.exists(placement) and "MainLeft" in open(placement).read(),
          "the window placement was not stored")
    expect(os.path.join(program_dir, "default.stj"))


def start_up_activation_box(default_stj):
    """The first session lacks its minute: its activation shows "You forgot to
    set the time!", and the signal comes while that box is open. The two
    sessions the activation had not reached yet stay active in the saved file."""
    written = read_ini(default_stj)
    check(written.get("stampel", {}).get("numsessions") == "3", "default.stj does not hold 3 sessions")
    check(written["session1"].get("min") == "Min", "default.stj was not written at the exit")
    for n, active in ((1, "0"), (2, "1"), (3, "1")):
        got = written.get("session%d" % n, {}).get("autoactivate")
        check(got == active, "Session%d has AutoActivate=%s, expected %s" % (n, got, active))


def cases():
    three = ["[Stampel]", "NumSessions=3", "WindowState=0"] + session(1, "/d/a.txt", None, 1) \
        + session(2, "/d/b.txt", "05", 1) + session(3, "/d/c.txt", "10", 1)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        yield ("start-up box %s" % signum.name, {"program/default.stj": stj(three)}, [], signum,
               start_up_activation_box)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    root = tempfile.mkdtemp(prefix="run-", dir=work)
    failed = 0
    passed = 0
    for case in cases():
        name = case[0]
        started = time.monotonic()
        try:
            run_case(program, root, *case)
            passed += 1
            print("ok   %s (%.1f s)" % (name, time.monotonic() - started))
        except TestFailure as e:
            failed += 1
            print("FAIL %s: %s" % (name, e))
    if failed:
        print("Files kept in %s" % root)
    else:
        shutil.rmtree(root)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
