"""What the end-to-end runs of the program share: an environment with no
trace of a display or a platform plugin, a faked clock, settings files, and
the frame of a run in a work folder of its own."""

import atexit
import glob
import os
import shutil
import sys
import tempfile

FAKETIME_LIBRARIES = ("/usr/lib/*/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1")


def faketime_library():
    for pattern in FAKETIME_LIBRARIES:
        found = sorted(glob.glob(pattern))
        if found:
            return found[0]
    raise RuntimeError("libfaketime not found (Debian package faketime; scripts/install-deps.sh)")


def runtime_folder(home):
    """The run's runtime folder, where the running program listens for a later
    start. A local socket's path has room for about 100 bytes, which a work
    folder deep in a build tree may use up: the folder is a short one in the
    system's temporary folder, named in home/runtime and removed at exit."""
    link = os.path.join(home, "runtime")
    if os.path.islink(link):
        return os.readlink(link)
    folder = tempfile.mkdtemp(prefix="stampel-rt-")
    os.chmod(folder, 0o700)
    os.symlink(folder, link)
    atexit.register(shutil.rmtree, folder, True)
    return folder


def environment(home, fake_start=None):
    """No DISPLAY, no Wayland, no QT_QPA_PLATFORM, no session bus; UTC, US
    English, folders of its own. With fake_start ("2026-03-04 10:04:56"), the
    program's clock starts there and runs on at the real pace."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                 "SESSION_MANAGER", "LD_PRELOAD", "FAKETIME"):
        env.pop(name, None)
    for folder in ("config", "data"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    runtime = runtime_folder(home)
    env.update({
        "LANG": "en_US.UTF-8",
        "LC_ALL": "en_US.UTF-8",
        "TZ": "UTC",
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_RUNTIME_DIR": runtime,
        # No session bus. Without an address at all, D-Bus would start one for
        # the X display: a child process forked from the program as it starts,
        # which in the sanitized build may hang before it runs anything (its
        # allocator takes no care of a fork while other threads allocate).
        # Tests of the bus bring their own.
        "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(runtime, "no-bus"),
    })
    if fake_start:
        # The library in the program itself: the faketime command would stand
        # between the test and the program, and a signal to it would not arrive.
        env["LD_PRELOAD"] = faketime_library()
        env["FAKETIME"] = "@" + fake_start
        # A sanitized build wants its runtime first among the libraries; the
        # faked clock's library before it does no harm.
        asan = env.get("ASAN_OPTIONS", "")
        env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"
    return env


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def wait_until_idle(proc, deadline_s=30, quiet_s=0.5):
    """Waits until the program has used no processor time for `quiet_s`: it
    then waits in its event loop for something to happen (its start-up, and
    the work that start-up set going, are over)."""
    import time
    deadline = time.monotonic() + deadline_s
    last = cpu_ticks(proc.pid)
    quiet_since = time.monotonic()
    while time.monotonic() < deadline:
        check(proc.poll() is None, "the program ended on its own, with status %s" % proc.returncode)
        time.sleep(0.1)
        now = cpu_ticks(proc.pid)
        if now != last:
            last, quiet_since = now, time.monotonic()
        elif time.monotonic() - quiet_since >= quiet_s:
            return
    check(False, "the program did not come to rest within %d s" % deadline_s)


def offscreen_environment(home, fake_start=None):
    """The same for the windowed program, drawn offscreen."""
    env = environment(home, fake_start)
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def settings_lines(sessions):
    """A settings file's lines for a list of sessions, each a list of (key, value)."""
    lines = ["[Stampel]", "NumSessions=%d" % len(sessions), "WindowState=0"]
    for n, keys in enumerate(sessions, start=1):
        lines.append("[Session%d]" % n)
        lines.extend("%s=%s" % kv for kv in keys)
    return lines


def write_lines(path, lines):
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def read_lines(path):
    with open(path, newline="") as f:
        return f.read().split("\r\n")[:-1]


def touch(path, content=""):
    with open(path, "w") as f:
        f.write(content)


def read_text(path):
    with open(path) as f:
        return f.read()


def check(condition, message):
    if not condition:
        raise AssertionError(message)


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


def main(usage, prefix, run, on_failure=None):
    """The frame of a run: PROGRAM WORK-FOLDER from the command line, a folder
    of its own under WORK-FOLDER, kept when the run fails (on_failure(root)
    may print more from it) and removed when it passes. run(program, root)
    raises AssertionError for a failure and returns the line to print."""
    if len(sys.argv) != 3:
        print(usage)
        return 2
    program, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    root = tempfile.mkdtemp(prefix=prefix, dir=work)
    try:
        summary = run(program, root)
    except AssertionError as e:
        print("FAILED: %s\nFiles kept in %s" % (e, root))
        if on_failure:
            on_failure(root)
        return 1
    shutil.rmtree(root)
    print(summary)
    return 0
