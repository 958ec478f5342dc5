#!/usr/bin/env python3
"""The real program as a screen reader sees it, through AT-SPI.

Run under dbus-run-session (a session bus of the test's own). The test starts
an X server of its own (Xvfb, on a display number it picks itself, so that
tests running side by side never share one), the accessibility bus
(at-spi-bus-launcher) on the session bus, then the program with Qt's
accessibility bridge switched on, and reads the program's tree of accessible
objects with pyatspi, as Orca would:
- each control of the first session window has the name that says what it is
  and its role ("Input file", a text; "Hour", a combo box; "Browse for the
  input file", a push button), and none is named after the frame around it;
- each text field and combo box with a label is labelled by that label;
- the access keys reach AT-SPI as key bindings (Activate: Alt+A);
- the sessions list and the history pane have their names, and no control
  or menu item of the main window is without one.

Skipped (77) where pyatspi, the accessibility bus or Xvfb is not installed
(Debian's python3-pyatspi, at-spi2-core and xvfb; scripts/install-deps.sh
installs them), or where no session bus was given.

Usage: accessibility.py PROGRAM WORK-FOLDER
"""

import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import time

import nodisplay

SKIP = 77
DEADLINE_S = 30
EXIT_DEADLINE_S = 15
BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
DEBIAN_PYTHON = "/usr/bin/python3"

# The first session window's controls: role, name, and the label that names
# it (as its buddy), if any.
CONTROLS = [
    ("text", "Input file", "Input file:"),
    ("push button", "Browse for the input file", None),
    ("text", "New filename preamble", "New filename preamble:"),
    ("text", "New filename extension", "New filename extension:"),
    ("combo box", "Date format", "Date format:"),
    ("check box", "Add a counter to a taken name", None),
    ("combo box", "Hour", "Rename at time:"),
    ("combo box", "Minute", None),
    ("combo box", "AM or PM", None),
    ("combo box", "Frequency", "Frequency:"),
    ("push button", "Activate", None),
    ("push button", "Rename Now", None),
    ("check box", "Catch up a missed rename the same day", None),
]
FRAMES = ("File Details:", "Timer Settings:")
KEYS = {"Activate": "Alt+A", "Input file": "Alt+I", "Frequency": "Alt+Q"}


def bus_launcher():
    for path in BUS_LAUNCHERS:
        if os.access(path, os.X_OK):
            return path
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def labels_of(pyatspi, node):
    out = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            out.extend(relation.getTarget(i).name for i in range(relation.getNTargets()))
    return out


def key_bindings(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getKeyBinding(i) for i in range(action.nActions)]


def find_program_tree(pyatspi, alive):
    """The program's application node and its first session window, once both
    are there."""
    deadline = time.monotonic() + DEADLINE_S
    while True:
        alive()
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.name != "Stampel":
                continue
            for node in walk(app):
                if node.getRoleName() == "frame" and node.name == "File Stampel 1":
                    return app, node
        nodisplay.check(time.monotonic() < deadline,
                        "no session window in the accessibility tree within %d s" % DEADLINE_S)
        time.sleep(0.2)


def run(program, root):
    import pyatspi

    home = os.path.join(root, "home")
    env = nodisplay.environment(home)
    # View > Sessions stored as shown: the list is made when first shown.
    settings = os.path.join(home, "config", "Stampel")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "Stampel.conf"), "w") as conf:
        conf.write("[Settings]\nSessionsList=1\n")
    # The test's X server and the session bus of dbus-run-session.
    for name in ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"):
        if name in os.environ:
            env[name] = os.environ[name]
    env["QT_QPA_PLATFORM"] = "xcb"
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    err_path = os.path.join(root, "program.err")
    proc = None
    with open(err_path, "w") as err:
        proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=err,
                                stdin=subprocess.DEVNULL)
    try:
        def alive():
            nodisplay.check(proc.poll() is None, "the program ended with %s: %s"
                            % (proc.returncode, nodisplay.read_text(err_path)))

        app, window = find_program_tree(pyatspi, alive)
        nodes = [(n.getRoleName(), n.name, n) for n in walk(window)]
        faults = []
        for role, name, label in CONTROLS:
            found = [n for r, nm, n in nodes if r == role and nm == name]
            if len(found) != 1:
                faults.append("%s %r: %d found" % (role, name, len(found)))
                continue
            if label and label not in labels_of(pyatspi, found[0]):
                faults.append("%s %r is not labelled by %r (labelled by %s)"
                              % (role, name, label, labels_of(pyatspi, found[0])))
            if name in KEYS and KEYS[name].lower() not in [k.lower() for k in key_bindings(found[0])]:
                faults.append("%s %r: key bindings %s, not %s" % (role, name, key_bindings(found[0]), KEYS[name]))
        for role, name, _ in nodes:
            if role in ("text", "push button", "combo box", "check box") and (not name or name in FRAMES):
                faults.append("a %s named %r" % (role, name))
        whole = [(n.getRoleName(), n.name) for n in walk(app)]
        for role, name in whole:
            if role in ("text", "push button", "combo box", "check box", "tree", "menu item") and not name:
                faults.append("a %s with no name in the main window" % role)
        for wanted in (("tree", "Sessions"), ("text", "History")):
            if wanted not in whole:
                faults.append("no %s named %r" % wanted)
        nodisplay.check(not faults, "; ".join(faults))

        proc.send_signal(signal.SIGTERM)
        try:
            status = proc.wait(timeout=EXIT_DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise AssertionError("no end within %d s of SIGTERM" % EXIT_DEADLINE_S)
        nodisplay.check(status == 0, "SIGTERM: exit %d: %s" % (status, nodisplay.read_text(err_path)))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    return ("AT-SPI: %d controls of the session window named, labelled and keyed as they should be; "
            "the sessions list and the history pane named" % len(CONTROLS))


def start_x_server():
    """Xvfb on the first free display, which it picks and names itself; the
    display's name, or None when it does not start. It never resets: an X
    server resets as its last client leaves, and refuses the next one that
    comes meanwhile (the accessibility bus's launcher is a client for a moment
    before the program)."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        stop(proc)
        return None, None
    return proc, ":" + number.decode().strip()


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def start_bus(launcher):
    """The accessibility bus on the test's session bus, as a desktop session
    starts it; back once it answers."""
    proc = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    deadline = time.monotonic() + DEADLINE_S
    while subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                          "org.a11y.Bus.GetAddress"], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL).returncode != 0:
        if proc.poll() is not None or time.monotonic() > deadline:
            proc.kill()
            proc.wait()
            return None
        time.sleep(0.1)
    return proc


def main():
    if importlib.util.find_spec("pyatspi") is None:
        # Debian's package is there for Debian's own Python, which may not be
        # the first python3 on the path.
        if os.path.realpath(sys.executable) != os.path.realpath(DEBIAN_PYTHON) and os.access(DEBIAN_PYTHON, os.X_OK):
            os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON] + sys.argv)
        print("pyatspi is not installed (python3-pyatspi; scripts/install-deps.sh installs it): skipped")
        return SKIP
    launcher = bus_launcher()
    if not launcher:
        print("at-spi-bus-launcher is not installed (at-spi2-core; scripts/install-deps.sh installs it): skipped")
        return SKIP
    if not shutil.which("Xvfb"):
        print("Xvfb is not installed (xvfb; scripts/install-deps.sh installs it): skipped")
        return SKIP
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("no session bus (run under dbus-run-session): skipped")
        return SKIP
    x_server, display = start_x_server()
    if x_server is None:
        print("FAILED: Xvfb did not start")
        return 1
    os.environ["DISPLAY"] = display
    os.environ.pop("XAUTHORITY", None)
    try:
        bus = start_bus(launcher)
        if bus is None:
            print("FAILED: the accessibility bus (%s) did not answer within %d s" % (launcher, DEADLINE_S))
            return 1
        try:
            return nodisplay.main(__doc__.strip().splitlines()[-1], "accessibility-", run)
        finally:
            stop(bus)
    finally:
        stop(x_server)


if __name__ == "__main__":
    sys.exit(main())
