#!/usr/bin/env python3
"""Stampel started on awkward settings files and told to end, from the outside.

Each case starts a copy of the program offscreen, in a folder of its own so
that its default settings file lands beside it, with per-user folders of its
own; waits until the program sits idle in a message loop (no processor time
used for a while), or is busy loading; sends a signal; and checks that the
program ends with status 0 through its closing steps, and what it left in
default.stj and the per-user placement store.

Usage: unattended_end.py PROGRAM WORK-FOLDER
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import nodisplay

IDLE_DEADLINE_S = 60
EXIT_DEADLINE_S = 10
FIFO = object()  # a file to make as a named pipe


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



def program_environment(home):
    # Nothing of a real desktop session reaches the program.
    return nodisplay.offscreen_environment(home)


def cpu_ticks(pid):
    return nodisplay.cpu_ticks(pid)


def wait_until_idle(proc):
    nodisplay.wait_until_idle(proc, IDLE_DEADLINE_S)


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
        if content is FIFO:
            os.mkfifo(os.path.join(folder, rel))
            continue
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
            signalled = time.monotonic()
            try:
                status = proc.wait(timeout=EXIT_DEADLINE_S)
            except subprocess.TimeoutExpired:
                raise TestFailure("did not end within %d s of the signal" % EXIT_DEADLINE_S)
            print("     %s: ended %.2f s after the signal" % (name, time.monotonic() - signalled))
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
    written = nodisplay.read_ini(default_stj)
    check(written.get("stampel", {}).get("numsessions") == "3", "default.stj does not hold 3 sessions")
    check(written["session1"].get("min") == "Min", "default.stj was not written at the exit")
    for n, active in ((1, "0"), (2, "1"), (3, "1")):
        got = written.get("session%d" % n, {}).get("autoactivate")
        check(got == active, "Session%d has AutoActivate=%s, expected %s" % (n, got, active))


def sessions_written(count):
    def expect(default_stj):
        written = nodisplay.read_ini(default_stj)
        got = written.get("stampel", {}).get("numsessions")
        check(got == str(count), "default.stj holds NumSessions=%s, expected %d" % (got, count))
    return expect


def unchanged(original):
    def expect(default_stj):
        with open(default_stj, "rb") as f:
            check(f.read() == original, "default.stj was written over, though its loading was stopped")
    return expect


def utf16_sessions_still_active(default_stj):
    """A file in UTF-16 (as Windows Notepad saves "Unicode") loads whole: both
    sessions come back active, and the file is written back in its own encoding."""
    with open(default_stj, "rb") as f:
        raw = f.read()
    check(raw.startswith(b"\xff\xfe"), "default.stj lost its UTF-16 byte-order mark")
    text = raw[2:].decode("utf-16-le")
    for line in ("NumSessions=2", "InputFile=/d/b.txt"):
        check(line in text.splitlines(), "default.stj lacks %s" % line)
    check(text.count("AutoActivate=1") == 2, "not both sessions were saved active")


def broken_copy_kept(original):
    def expect(default_stj):
        copy = default_stj + ".broken"
        check(os.path.exists(copy), "no %s was kept" % os.path.basename(copy))
        with open(copy, "rb") as f:
            check(f.read() == original, "the .broken copy does not hold the file as it was")
    return expect


def cases():
    three = ["[Stampel]", "NumSessions=3", "WindowState=0"] + session(1, "/d/a.txt", None, 1) \
        + session(2, "/d/b.txt", "05", 1) + session(3, "/d/c.txt", "10", 1)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        yield ("start-up box %s" % signum.name, {"program/default.stj": stj(three)}, [], signum,
               start_up_activation_box)

    # Loading is bounded: a named pipe on the command line does not block, and
    # a count of 32,766 sessions in a 29-byte file opens no thousands of windows.
    yield ("named pipe", {"settings.stj": FIFO}, ["{folder}/settings.stj"], signal.SIGTERM,
           sessions_written(0))
    yield ("count far beyond the file", {"program/default.stj": b"[Stampel]\r\nNumSessions=32766"}, [],
           signal.SIGTERM, sessions_written(1))

    # Loading can be stopped: a signal in the middle of a long load ends the
    # program, and the half-loaded set is not saved over the file.
    many = ["[Stampel]", "NumSessions=20000", "WindowState=0"]
    for n in range(1, 20001):
        many += session(n, "/d/f%d.txt" % n, "05", 0)
    yield ("signal while loading", {"program/default.stj": stj(many)}, [], signal.SIGTERM,
           unchanged(stj(many)), wait_until_busy)

    # Files that hold more than a plain reading takes from them: UTF-16 loads
    # whole; a count that is no number keeps a copy before it can be written over.
    two = ["[Stampel]", "NumSessions=2", "WindowState=0"] + session(1, "/d/a.txt", "05", 1) \
        + session(2, "/d/b.txt", "10", 1)
    utf16 = b"\xff\xfe" + "".join(line + "\r\n" for line in two).encode("utf-16-le")
    yield ("UTF-16 file", {"program/default.stj": utf16}, [], signal.SIGTERM, utf16_sessions_still_active)
    not_a_count = stj(["[Stampel]", "NumSessions=abc"] + session(1, "/d/a.txt", "05", 0))
    yield ("count that is no number", {"program/default.stj": not_a_count}, [], signal.SIGTERM,
           broken_copy_kept(not_a_count))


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
