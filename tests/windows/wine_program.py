#!/usr/bin/env python3
"""stampel.exe from the outside, under Wine on an X server of its own (xvfb-run).

In a Wine prefix of the run's own, every Wine process with the same faked clock
(libfaketime, an offset of under a minute, so the due minute comes a few
seconds after the program has started); paths with characters outside ASCII
throughout: the folder "Dossier é", the input files "ünï 文.log" and "ärger.log".

1. The Linux program (LINUX-PROGRAM, offscreen) writes a settings file by its
   exit saving: two sessions, every key set.
2. The Windows program starts on that file, named on its command line through
   that folder, and shows its main window; its first session, active, renames
   "ünï 文.log" in the due minute. Beside it, stampel.exe --headless on another
   file renames "ärger.log" in the same minute, its history lines on standard
   output, and --list prints the first file's sessions.
3. File > Save, typed into the window (keys through xdotool on the X server,
   as a person types them): Ctrl+S asks where to save, as after any start on
   a file named on the command line; "saved" and Enter in the dialog, which
   opens in the program's folder "Dossier é", writes "saved.Stj" there, and a
   second Ctrl+S writes it again without asking. The Linux program reads the
   file back value for value (its exit saving writes the same keys and values).
4. A second start hands over to the running program through its pipe and ends.
5. The end of the Windows session (WM_QUERYENDSESSION, WM_ENDSESSION, then the
   process is ended) saves the sessions to default.stj in the per-user
   application data folder and the window's placement to the registry, under
   HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Stampel\\Settings.
   The Linux program reads that file back: it holds every value the Linux
   program wrote (the first session's LastRename now set to the day).

With SCREENSHOT-FOLDER set (environment variable STAMPEL_SCREENSHOT_DIR), the
screen with the main window is kept there as stampel-wine.png.

Usage: wine_program.py PROGRAM WINTOOL LINUX-PROGRAM WORK-FOLDER
"""

import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import nodisplay  # noqa: E402

check = nodisplay.check
FOLDER = "Dossier \u00e9"
INPUT = "\u00fcn\u00ef \u6587.log"
HEADLESS_INPUT = "\u00e4rger.log"
# The program has this long from its start to the due minute: Wine starts a
# program, and the program activates its sessions, in a few seconds.
LEAD_S = 60
RENAME_DEADLINE_S = LEAD_S + 45


def windows_path(unix_path):
    """The path under Wine's drive Z:, which is the Unix root."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class Wine:
    """Wine in the run's own prefix, each process under the same faked clock."""

    def __init__(self, root):
        self.prefix = os.path.join(root, "prefix")
        self.env = dict(os.environ)
        for name in ("LD_PRELOAD", "FAKETIME", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.env.update({
            "WINEPREFIX": self.prefix,
            "WINEDEBUG": "-all",
            # No Mono or Gecko: nothing here needs them.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            # Wine names Unix files in the Unix locale's character set.
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "TZ": "UTC",
        })
        self.wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
        if not os.path.exists(self.wine):
            self.wine = shutil.which("wine")
        self.server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
        self.run(["wineboot", "--init"], timeout=300)
        self.wait_server()

    def fake_clock(self, offset_s):
        """From now on every Wine process, the Wine server too, runs offset_s
        seconds ahead: the server is ended first, so the next one starts faked."""
        self.stop_server()
        self.env["LD_PRELOAD"] = nodisplay.faketime_library()
        self.env["FAKETIME"] = "%+d" % offset_s
        self.now = lambda: datetime.datetime.utcnow() + datetime.timedelta(seconds=offset_s)

    def command(self, args):
        return [self.wine] + list(args)

    def run(self, args, timeout=60, **kw):
        return subprocess.run(self.command(args), env=self.env, timeout=timeout, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)

    def start(self, args, out, err, cwd=None):
        return subprocess.Popen(self.command(args), env=self.env, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                cwd=cwd)

    def wait_server(self):
        subprocess.run([self.server, "-w"], env=self.env, timeout=120)

    def stop_server(self):
        subprocess.run([self.server, "-k"], env=self.env, timeout=60)
        self.wait_server()

    def app_data(self):
        found = glob.glob(os.path.join(self.prefix, "drive_c", "users", "*", "AppData", "Roaming"))
        check(len(found) == 1, "no single per-user application data folder in the prefix: %s" % found)
        return found[0]


def xdotool(*args):
    done = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True, timeout=30)
    return done.returncode, done.stdout.strip()


def x_window(title):
    """The shown X window whose title begins with `title`, or None."""
    code, found = xdotool("search", "--onlyvisible", "--name", "^" + title)
    return found.split()[0] if code == 0 and found else None


def type_into_window(title, text=None, keys=()):
    """Gives the shown X window whose title begins with `title` the keyboard
    focus and types into it through the X server, as a person would: `text`
    letter by letter, then each of `keys` ("ctrl+s", "Return")."""
    window = x_window(title)
    check(window is not None, "no X window named %s* to type into" % title)
    code, out = xdotool("windowfocus", "--sync", window)
    check(code == 0, "the window %s took no keyboard focus: %s" % (window, out))
    if text:
        code, out = xdotool("type", "--delay", "50", text)
        check(code == 0, "xdotool could not type %r: %s" % (text, out))
    for key in keys:
        code, out = xdotool("key", "--clearmodifiers", key)
        check(code == 0, "xdotool could not type %s: %s" % (key, out))


def hour_fields(hour24):
    return str((hour24 % 12 or 12) - 1), "0" if hour24 < 12 else "1"


def session(input_file, due, active, **more):
    hour, am_pm = hour_fields(due.hour)
    keys = [("InputFile", input_file), ("FileExtension", more.get("ext", "log")),
            ("Preamble", more.get("preamble", "RPT")), ("Hour", hour), ("Min", "%02d" % due.minute),
            ("AmPm", am_pm), ("Frequency", more.get("frequency", "0")), ("AutoActivate", "1" if active else "0"),
            ("CatchUp", "0"), ("LastRename", ""), ("DateFormat", more.get("date_format", "0")),
            ("OnCollision", more.get("collision", "0"))]
    return keys


def dated(due, date_format):
    return due.strftime({"0": "%y%m%d", "1": "%Y%m%d", "2": "%Y-%m-%d"}[date_format])


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.2)
    raise AssertionError("%s: not within %d s" % (what, seconds))


def linux_writes(linux_program, source, root):
    """The Linux program opens `source` and its exit saving writes default.stj."""
    home = os.path.join(root, "linux-home")
    env = nodisplay.offscreen_environment(home)
    env["STAMPEL_BENCH_EXIT_AFTER_SHOW"] = "1"
    done = subprocess.run([linux_program, source], env=env, timeout=60, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    check(done.returncode == 0, "the Linux program ended with %s: %s" % (done.returncode, done.stderr))
    written = os.path.join(home, "data", "Stampel", "default.stj")
    check(os.path.isfile(written), "the Linux program wrote no default.stj")
    return written


def linux_list(linux_program, path, root):
    env = nodisplay.environment(os.path.join(root, "linux-home"))
    done = subprocess.run([linux_program, "--list", path], env=env, timeout=60, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # 1: a session would fail there (a Windows path is missing on Linux); 2 or more: no list.
    check(done.returncode in (0, 1), "the Linux program's --list ended with %s: %s"
          % (done.returncode, done.stderr.decode(errors="replace")))
    return done.stdout.decode().splitlines()


def without(sections, section, keys):
    copy = {name: dict(values) for name, values in sections.items()}
    for key in keys:
        copy[section].pop(key, None)
    return copy


def run(program, wintool, linux_program, root):
    folder = os.path.join(root, FOLDER)
    os.makedirs(folder)
    wine = Wine(root)

    # The due minute a little ahead on the faked clock of every Wine process.
    real = datetime.datetime.utcnow()
    due = (real + datetime.timedelta(seconds=LEAD_S + 60)).replace(second=0, microsecond=0)
    wine.fake_clock(int((due - datetime.timedelta(seconds=LEAD_S) - real).total_seconds()))

    input_path = os.path.join(folder, INPUT)
    nodisplay.touch(input_path, "first session's input\n")
    headless_input = os.path.join(folder, HEADLESS_INPUT)
    nodisplay.touch(headless_input, "the headless run's input\n")

    # 1. The Linux program writes the file the Windows program starts on.
    source = os.path.join(root, "source.stj")
    nodisplay.write_lines(source, nodisplay.settings_lines([
        session(windows_path(input_path), due, True),
        session("C:\\Logs\\\u00e9t\u00e9.txt", due, False, ext="txt", preamble="\u00c4-", frequency="8",
                date_format="2", collision="1"),
    ]))
    jobs = os.path.join(folder, "jobs.stj")
    shutil.copyfile(linux_writes(linux_program, source, root), jobs)
    linux_written = nodisplay.read_ini(jobs)
    check(linux_written["session1"]["inputfile"] == windows_path(input_path),
          "the Linux program wrote InputFile=%r" % linux_written["session1"]["inputfile"])

    headless_file = os.path.join(folder, "headless.stj")
    nodisplay.write_lines(headless_file, nodisplay.settings_lines([
        session(windows_path(headless_input), due, True, preamble="H", date_format="1")]))

    # 2. The windowed program, and --headless beside it.
    renamed = os.path.join(folder, "RPT%s.log" % dated(due, "0"))
    out = open(os.path.join(root, "stampel.out"), "w")
    err = open(os.path.join(root, "stampel.err"), "w")
    # Started in the folder outside ASCII: the Save dialog opens there.
    windowed = wine.start([program, windows_path(jobs)], out, err, cwd=folder)
    hout_path = os.path.join(root, "headless.out")
    hout = open(hout_path, "w")
    headless = wine.start([program, "--headless", windows_path(headless_file)], hout, err)
    try:
        # A look that does not answer (it happens now and then under Wine)
        # is ended and made again, until the window is found.
        deadline = time.monotonic() + 90
        found = False
        while not found and time.monotonic() < deadline:
            try:
                found = wine.run([wintool, "window", "Stampel", "10"], timeout=20).returncode == 0
            except subprocess.TimeoutExpired:
                pass
        check(found, "no Stampel window within 90 s")
        check(wine.now() < due, "the window showed only after the due minute had begun")

        # --list through the folder's name outside ASCII, while they wait.
        listed = wine.run([program, "--list", windows_path(jobs)])
        lines = listed.stdout.decode("utf-8", errors="replace").splitlines()
        check(listed.returncode == 0 and len(lines) == 3,
              "stampel.exe --list ended with %s and printed %r; stderr %r"
              % (listed.returncode, lines, listed.stderr.decode(errors="replace")))
        listed_path = lines[1].split("\t")[3]
        check(listed_path.startswith(windows_path(folder) + "\\RPT") and listed_path.endswith(".log"),
              "--list names the new file %r" % listed_path)

        headless_renamed = os.path.join(folder, "H%s.log" % dated(due, "1"))
        wait_for("the windowed program's rename to %s" % os.path.basename(renamed),
                 lambda: os.path.exists(renamed), RENAME_DEADLINE_S)
        check(not os.path.exists(input_path), "the input file is still there beside its new name")
        check(nodisplay.read_text(renamed) == "first session's input\n", "the renamed file's content changed")
        shots = os.environ.get("STAMPEL_SCREENSHOT_DIR")
        if shots and shutil.which("import"):
            time.sleep(2)  # the history pane and the next-run line drawn anew
            subprocess.run(["import", "-window", "root", os.path.join(shots, "stampel-wine.png")], timeout=30)
        wait_for("the headless run's history line",
                 lambda: "has been renamed" in nodisplay.read_text(hout_path), 20)
        check(os.path.exists(headless_renamed) and not os.path.exists(headless_input),
              "--headless did not rename %s" % HEADLESS_INPUT)
        line = [l for l in nodisplay.read_text(hout_path).splitlines() if "has been renamed" in l][0]
        check(windows_path(headless_renamed) in line, "the headless history line %r does not name %s"
              % (line, windows_path(headless_renamed)))
    finally:
        headless.kill()
        headless.wait(20)

    # 3. File > Save, typed into the window: the dialog first, then without it.
    saved_path = os.path.join(folder, "saved.Stj")
    type_into_window("Stampel", keys=["ctrl+s"])
    wait_for("the Save dialog after Ctrl+S", lambda: x_window("Save your settings") is not None, 20)
    type_into_window("Save your settings", text="saved", keys=["Return"])
    wait_for("File > Save writing %s" % os.path.basename(saved_path), lambda: os.path.exists(saved_path), 20)
    wait_for("the caption naming the saved file", lambda: x_window("Stampel - saved.Stj") is not None, 20)
    before = os.stat(saved_path).st_mtime_ns
    type_into_window("Stampel", keys=["ctrl+s"])
    wait_for("the second File > Save writing %s again" % os.path.basename(saved_path),
             lambda: os.stat(saved_path).st_mtime_ns != before, 20)
    file_saved = nodisplay.read_ini(saved_path)
    ran = ("lastrename", "lastrun", "lastresult")
    check(file_saved["session1"]["lastrename"] == due.strftime("%Y-%m-%d"),
          "the saved file's LastRename is %r" % file_saved["session1"]["lastrename"])
    check(without(file_saved, "session1", ran) == without(linux_written, "session1", ran),
          "the file File > Save wrote differs from the one the Linux program wrote:\n%s\n%s"
          % (file_saved, linux_written))
    read_back = nodisplay.read_ini(linux_writes(linux_program, saved_path, root))
    check(read_back == file_saved, "the Linux program read the saved file otherwise:\n%s\n%s"
          % (read_back, file_saved))

    # 4. A second start hands over to the running program and ends.
    second = wine.run([program], timeout=60)
    check(second.returncode == 0, "the second start ended with %s: %s"
          % (second.returncode, second.stderr.decode(errors="replace")))
    check(windowed.poll() is None, "the running program ended at the second start")

    # 5. The end of the Windows session saves the sessions and the placement.
    ended = wine.run([wintool, "endsession", "Stampel"], timeout=60)
    check(ended.returncode == 0, "ending the session failed: %s" % ended.stderr.decode(errors="replace"))
    windowed.wait(20)
    default = os.path.join(wine.app_data(), "Stampel", "default.stj")
    check(os.path.isfile(default), "no default.stj in %s" % os.path.dirname(default))
    saved = nodisplay.read_ini(default)
    check(saved["session1"]["lastrename"] == due.strftime("%Y-%m-%d"),
          "default.stj's LastRename is %r" % saved["session1"]["lastrename"])
    check(saved["session1"].get("lastresult") == "renamed to " + os.path.basename(renamed),
          "default.stj's LastResult is %r" % saved["session1"].get("lastresult"))
    check(without(saved, "session1", ran) == without(linux_written, "session1", ran),
          "the file the Windows program wrote differs from the one the Linux program wrote:\n%s\n%s"
          % (saved, linux_written))
    relisted = linux_list(linux_program, default, root)
    # The path of a Windows folder is no Linux one: the Linux program names the file alone.
    check(len(relisted) == 3 and relisted[1].split("\t")[3].startswith("RPT"),
          "the Linux program lists the Windows program's file as %r" % relisted)
    check(not os.path.exists(os.path.join(os.path.dirname(program), "default.stj")),
          "default.stj was written beside the program")
    wine.wait_server()
    query = wine.run(["reg", "query", "HKCU\\Software\\VB and VBA Program Settings\\Stampel\\Settings"])
    placement = query.stdout.decode("utf-8", errors="replace")
    for key in ("MainLeft", "MainTop", "MainWidth", "MainHeight"):
        check(key in placement and "REG_SZ" in placement, "no %s in the registry:\n%s" % (key, placement))
    wine.stop_server()
    return ("stampel.exe under Wine: window shown, renamed at %s, --headless and --list, File Save typed "
            "into the window (read back by the Linux program), hand-over, session end saved default.stj "
            "(read back by the Linux program) and the placement"
            % due.strftime("%H:%M"))


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    program, wintool, linux_program, work = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    root = tempfile.mkdtemp(prefix="wine-", dir=work)
    try:
        summary = run(program, wintool, linux_program, root)
    except (AssertionError, subprocess.TimeoutExpired) as e:
        print("FAILED: %s\nFiles kept in %s" % (e, root))
        for name in ("stampel.out", "stampel.err", "headless.out"):
            path = os.path.join(root, name)
            if os.path.exists(path):
                print("--- %s\n%s" % (name, nodisplay.read_text(path)))
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=os.path.join(root, "prefix")))
        return 1
    shutil.rmtree(root, ignore_errors=True)
    print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
