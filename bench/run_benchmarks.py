#!/usr/bin/env python3
"""Runs every Stampel benchmark and prints one table: each figure beside its
target, with "met" or "missed".

    bench/run_benchmarks.py --build build-bench --stampel build-bench/stampel

The figures of the whole program (start-up, loading many sessions, the exit,
memory per session window, idle processor use) and the log file save are
measured twice: offscreen, and with a real X server (an Xvfb of the runner's
own, on a free display). Each figure compared with a floor is a ratio of runs
made alternately in the same run of this script.

HOME, the XDG folders and TMPDIR are in a scratch folder, so no benchmark
reads or writes the user's own files. A missed target is reported, never
turned into a failure: the exit status says only whether every benchmark ran.

STAMPEL_BENCH_IDLE_SECONDS shortens the idle measurement (two minutes) for a
quick run.

With --before FOLDER (a build folder of the same benchmarks against the program
as it was at an earlier revision: bench/build_before.sh makes one, and
make bench BEFORE=<revision> does both), every figure is measured for that
program too, in the same rounds, and shown in the column "Before".
"""

import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PLATFORMS = ("offscreen", "xcb")
PLATFORM_NAMES = {"offscreen": "offscreen", "xcb": "Xvfb"}
MDI_FLOOR = "QMainWindow + QMdiArea + toolbar + status bar"


def scratch_environment(root: Path) -> dict:
    env = dict(os.environ)
    home = root / "home"
    runtime = root / "runtime"
    tmp = root / "tmp"
    for d in (home / "config", home / "data", home / "cache", runtime, tmp):
        d.mkdir(parents=True, exist_ok=True)
    runtime.chmod(0o700)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "HOME": str(home),
        "XDG_CONFIG_HOME": str(home / "config"),
        "XDG_DATA_HOME": str(home / "data"),
        "XDG_CACHE_HOME": str(home / "cache"),
        "XDG_RUNTIME_DIR": str(runtime),
        "TMPDIR": str(tmp),
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
    })
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                 "STAMPEL_BENCH_EXIT_AFTER_SHOW", "STAMPEL_BENCH_PROBE"):
        env.pop(name, None)
    return env


class XServer:
    """An Xvfb of our own on a display number it picks itself."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                self.stop()
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)


def platform_env(env: dict, platform: str, xserver) -> dict:
    out = dict(env, QT_QPA_PLATFORM=platform)
    if platform == "xcb":
        out["DISPLAY"] = xserver.display
    return out


def run_google_benchmark(program: Path, env: dict, repetitions: int, out_dir: Path, tag: str = "",
                         bench_filter: str = "") -> dict:
    """Runs one benchmark program; returns {name: entry}: the median of the
    repetitions (or the single run), with "fastest", the quickest repetition's
    wall-clock seconds."""
    out = out_dir / (program.name + tag + ".json")
    args = [str(program), f"--benchmark_out={out}", "--benchmark_out_format=json"]
    if bench_filter:
        args.append(f"--benchmark_filter={bench_filter}")
    if repetitions > 1:
        # Repetitions of all the cases interleaved at random: a burst of load from
        # elsewhere on the machine spreads over every case instead of landing on
        # one of a pair whose ratio is compared.
        args += [f"--benchmark_repetitions={repetitions}", "--benchmark_display_aggregates_only=true",
                 "--benchmark_enable_random_interleaving=true"]
    print(f"  running {program.name}{tag} ...", file=sys.stderr, flush=True)
    done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{program.name} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    results, runs = {}, {}
    for b in json.loads(out.read_text())["benchmarks"]:
        if b.get("error_occurred"):
            raise RuntimeError(f"{b['name']}: {b.get('error_message')}")
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                results[name] = b
        else:
            runs.setdefault(name, []).append(b)
            results.setdefault(name, b)
    for name, entry in results.items():
        reps = runs.get(name, [entry])
        entry["fastest"] = min(seconds(r) for r in reps)
        # Each counter's lowest value over the repetitions.
        entry["lowest"] = {k: min(r[k] for r in reps) for k, v in reps[0].items()
                           if isinstance(v, (int, float)) and all(k in r for r in reps)}
    return results


def seconds(entry: dict) -> float:
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[entry["time_unit"]]
    return entry["real_time"] * scale


def cpu_seconds(entry: dict) -> float:
    return entry["cpu_time"] * seconds(entry) / entry["real_time"] if entry["real_time"] else 0.0


def with_cpu(entry: dict) -> str:
    """Wall-clock time, and the processor's share of it where the rest is
    waiting for the disk to confirm a write (fsync)."""
    return f"{ms(seconds(entry))} (CPU {ms(cpu_seconds(entry))})"


def find(results: dict, prefix: str) -> dict:
    for name, entry in results.items():
        if name == prefix or name.startswith(prefix + "/"):
            return entry
    raise KeyError(prefix)


def session_file(path: Path, inputs: Path, n: int, active_hour=None) -> None:
    """A settings file of n sessions, as the program writes one. Without
    `active_hour` every other session is active at times spread over the day;
    with it every session is active, due at that hour's minute 05 (24-hour clock)."""
    inputs.mkdir(parents=True, exist_ok=True)
    lines = ["[Stampel]", f"NumSessions={n}", "WindowState=0"]
    for k in range(1, n + 1):
        input_file = inputs / f"daily report {k}.txt"
        input_file.write_text("report\n")
        if active_hour is None:
            hour, minute, am_pm, active = k % 12, "05" if k % 2 else "30", k % 2, k % 2 == 0
        else:
            # Hour is a list position: 0 is "1", 11 is "12".
            hour12 = active_hour % 12 or 12
            hour, minute, am_pm, active = hour12 - 1, "05", 0 if active_hour < 12 else 1, True
        lines += [f"[Session{k}]", f"InputFile={input_file}", "FileExtension=log",
                  f"Preamble=report{k}-", f"Hour={hour}", f"Min={minute}",
                  f"AmPm={am_pm}", f"Frequency={k % 8 if active_hour is None else 0}",
                  f"AutoActivate={1 if active else 0}"]
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode())


def private_copy(program: Path, folder: Path) -> Path:
    """A copy of its own: Stampel writes default.stj beside itself when it closes."""
    folder.mkdir(parents=True, exist_ok=True)
    copy = folder / program.name
    shutil.copy2(program, copy)
    return copy


def parse_probe(text: str) -> dict:
    out = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[1].lstrip("-").isdigit():
            out[parts[0]] = int(parts[1])
    return out


def run_probed(args, env: dict) -> dict:
    """One whole run that ends as soon as the window is usable: start-up to
    usable, the closing step, and the memory in use when usable."""
    run_env = dict(env, STAMPEL_BENCH_PROBE="1", STAMPEL_BENCH_EXIT_AFTER_SHOW="1")
    start = time.monotonic_ns()
    done = subprocess.run(args, env=run_env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=1800)
    end = time.monotonic_ns()
    if done.returncode != 0:
        raise RuntimeError(f"{args[0]} ended with {done.returncode}:\n{done.stderr[-2000:]}")
    probe = parse_probe(done.stdout)
    if "usable" not in probe or "closed" not in probe:
        raise RuntimeError(f"{args[0]} reported no start-up: {done.stdout[-500:]!r} {done.stderr[-1000:]}")
    # The exit runs to the main window's end: what its closing step leaves
    # for the main window to delete is part of it.
    exit_end = probe.get("ended", probe["closed"])
    return {"startup": (probe["usable"] - start) * 1e-9, "exit": (exit_end - probe["closing"]) * 1e-9,
            "process": (end - start) * 1e-9, "rss": probe.get("rss", 0), "heap": probe.get("heap", 0)}


def check_saved(program: Path, n: int) -> None:
    saved = (program.parent / "default.stj").read_bytes()
    if f"NumSessions={n}\r\n".encode() not in saved:
        raise RuntimeError(f"the run of {n} sessions did not save {n} sessions")


def list_shown_env(env: dict, root: Path) -> dict:
    """The same surroundings with View > Sessions stored as shown."""
    config = root / "config-list-shown"
    (config / "Stampel").mkdir(parents=True, exist_ok=True)
    (config / "Stampel" / "Stampel.conf").write_text("[Settings]\nSessionsList=1\n")
    return dict(env, XDG_CONFIG_HOME=str(config))


def time_programs(stampels: dict, bare: Path, env: dict, root: Path, cases, runs: int, tag: str,
                  floors=True, warm=True) -> dict:
    """Whole processes, each program once per round, rounds repeated: every
    program sees the same machine. `stampels` maps a prefix ("" for the
    program measured, "before " for the earlier one) to a program; `cases`
    are (number of sessions, list shown). Returns {name: [run, ...]}."""
    programs = {}
    if floors:
        floor = private_copy(bare, root / f"floor-{tag}")
        programs["mdi floor"] = ([str(floor), "--mdi"], env)
        if (10, False) in cases:
            programs["plain floor"] = ([str(floor)], env)
    listed = list_shown_env(env, root)
    copies = {}
    for prefix, stampel in stampels.items():
        for n, shown in cases:
            files = root / f"files-{n}"
            settings = files / f"{n}.stj"
            if not settings.exists():
                session_file(settings, files / "inputs", n)
            name = f"{prefix}{n} sessions" + (" list" if shown else "")
            copy = private_copy(stampel, root / f"stampel-{tag}-{len(copies)}")
            copies[name] = (copy, n)
            programs[name] = ([str(copy), str(settings)], listed if shown else env)

    print(f"  timing {', '.join(programs)} ({tag}), {runs} rounds ...", file=sys.stderr, flush=True)
    if warm:
        # One untimed run each, so all start from a warm file cache.
        for args, penv in programs.values():
            run_probed(args, penv)
    times = {name: [] for name in programs}
    for _ in range(runs):
        for name, (args, penv) in programs.items():
            times[name].append(run_probed(args, penv))
    for copy, n in copies.values():
        # A file of no sessions opens one empty session window, as any start without sessions does.
        check_saved(copy, max(n, 1))
    return times


def cp_seconds(source: Path, folder: Path, runs: int) -> list:
    """cp of a file, as its own process: the floor of saving the log."""
    out = []
    target = folder / "cp-copy.log"
    for _ in range(runs):
        start = time.monotonic_ns()
        subprocess.run(["cp", str(source), str(target)], check=True)
        out.append((time.monotonic_ns() - start) * 1e-9)
        target.unlink()
    return out


def stat_calls_per_tick(program: Path, env: dict, out_dir: Path, tag: str):
    """The stat calls of one session's tick: strace logs every stat call of a
    run of 20 shared ticks over 1,000 sessions, and those between the
    benchmark's two marks are counted, per tick and session. None where
    strace is missing."""
    if not shutil.which("strace"):
        return None
    rounds, sessions = 20, 1000
    log = out_dir / f"strace-{tag}.txt"
    subprocess.run(["strace", "-f", "-o", str(log), "-e", "trace=%%stat", str(program),
                    f"--benchmark_filter=BM_TickRounds/{sessions}/{rounds}/"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    calls, counting = 0, False
    for line in log.read_text().splitlines():
        if "/stampel-bench-rounds-begin" in line:
            counting = True
        elif "/stampel-bench-rounds-end" in line:
            counting = False
        elif counting and "stat" in line and "resumed>" not in line:
            calls += 1
    return calls / (rounds * sessions)


def median_of(runs, key: str) -> float:
    return statistics.median(r[key] for r in runs)


def fastest_of(runs, key: str) -> float:
    return min(r[key] for r in runs)


def thread_counters(pid: int) -> dict:
    """{thread id: (processor time in ns, wake-ups)} of every thread of the
    process; a wake-up is a context switch."""
    out = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            cpu = int((task / "schedstat").read_text().split()[0])
            switches = 0
            for line in (task / "status").read_text().splitlines():
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
        except (OSError, ValueError, IndexError):
            continue  # a thread that ended meanwhile
        out[int(task.name)] = (cpu, switches)
    return out


def idle_figures(pid: int, before: dict, after: dict, elapsed: float) -> dict:
    """Processor share and wake-ups per second over the threads that lived
    through the whole measurement (and the main thread's wake-ups alone)."""
    both = [tid for tid in after if tid in before]
    cpu = sum(after[t][0] - before[t][0] for t in both) * 1e-9
    wakeups = sum(after[t][1] - before[t][1] for t in both)
    main = after[pid][1] - before[pid][1] if pid in both else 0
    return {"cpu_share": cpu / elapsed, "main_wakeups": main / elapsed, "all_wakeups": wakeups / elapsed,
            "threads": len(both)}


def wait_for_usable(process: subprocess.Popen, timeout: float) -> None:
    deadline = time.monotonic() + timeout
    seen = b""
    fd = process.stdout.fileno()
    while b"usable " not in seen:
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(fd, 4096) if ready else b""
        if not chunk:
            raise RuntimeError(f"{process.args[0]} never became usable")
        seen += chunk


def measure_idle(programs: dict, env_of: dict, duration: float, settle: float = 12.0) -> dict:
    """Starts every program at once, waits until all are usable and settled
    (a text caret blinks for the first ten seconds),
    then counts each one's processor time and wake-ups over `duration` seconds.
    The programs are then told to end (SIGTERM: Stampel's closing step)."""
    processes = {}
    try:
        for name, args in programs.items():
            processes[name] = subprocess.Popen(args, env=dict(env_of[name], STAMPEL_BENCH_PROBE="1"),
                                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        for p in processes.values():
            wait_for_usable(p, 600)
        time.sleep(settle)
        before = {name: thread_counters(p.pid) for name, p in processes.items()}
        start = time.monotonic()
        time.sleep(duration)
        after = {name: thread_counters(p.pid) for name, p in processes.items()}
        elapsed = time.monotonic() - start
    finally:
        for p in processes.values():
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
        for p in processes.values():
            try:
                p.wait(timeout=120)
            except subprocess.TimeoutExpired:
                p.kill()
    return {name: idle_figures(p.pid, before[name], after[name], elapsed) for name, p in processes.items()}


def ms(s: float) -> str:
    if s >= 1.0:
        return f"{s:.2f} s"
    if s >= 1e-3:
        return f"{s * 1e3:.2f} ms"
    return f"{s * 1e6:.1f} us" if s >= 1e-6 else f"{s * 1e9:.0f} ns"


def ratio(a: float, b: float) -> str:
    return f"{a / b:.2f}x"


class Table:
    def __init__(self, before: bool):
        self.rows = []
        self.before = before

    def section(self, title: str):
        self.rows.append((title, None, None, None, None))

    def add(self, case: str, figure: str, target: str = "", met=None, before: str = ""):
        result = "" if met is None else ("met" if met else "missed")
        self.rows.append(("  " + case, figure, before, target, result))

    def print(self):
        head = ("Case", "Figure", "Before", "Target", "Result")
        columns = [0, 1, 2, 3, 4] if self.before else [0, 1, 3, 4]
        body = [r for r in self.rows if r[1] is not None]
        widths = {i: max(len(r[i]) for r in body + [head]) for i in columns}
        line = "  ".join("-" * widths[i] for i in columns)
        print(line)
        print("  ".join(head[i].ljust(widths[i]) for i in columns))
        print(line)
        for r in self.rows:
            if r[1] is None:
                print(r[0])
            else:
                print("  ".join(r[i].ljust(widths[i]) for i in columns).rstrip())
        print(line)


def bench_programs(folder: Path) -> dict:
    return {n: folder / "bench" / n for n in ("bench_settings_core", "bench_settings_windows", "bench_history",
                                              "bench_sessions", "bench_bare_window")}


def main() -> int:
    here = Path(__file__).resolve().parent
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", type=Path, default=here.parent / "build-bench",
                   help="the build folder holding bench/ (default: build-bench)")
    p.add_argument("--stampel", type=Path, default=None,
                   help="the program whose start-up is timed (default: BUILD/stampel)")
    p.add_argument("--before", type=Path, default=None,
                   help="a build folder of the same benchmarks against an earlier program (bench/build_before.sh)")
    p.add_argument("--runs", type=int, default=10,
                   help="rounds of the 0- and 10-session start-up and their floors (default 10)")
    p.add_argument("--large-runs", type=int, default=5,
                   help="rounds of the 100- to 1,000-session runs and their floor (default 5)")
    p.add_argument("--huge-runs", type=int, default=3,
                   help="rounds of the 10,000-session run (default 3; 0 leaves it out)")
    p.add_argument("--repetitions", type=int, default=5,
                   help="repetitions of each settings-file and log-file benchmark; the median is shown (default 5)")
    p.add_argument("--idle-seconds", type=float,
                   default=float(os.environ.get("STAMPEL_BENCH_IDLE_SECONDS", "120")),
                   help="length of the idle measurement (default 120, or STAMPEL_BENCH_IDLE_SECONDS)")
    p.add_argument("--platforms", default=",".join(PLATFORMS),
                   help="offscreen, xcb (a private Xvfb) or both (default)")
    args = p.parse_args()
    # Fills of the history pane and of its floor, each block compared at its quickest.
    history_fills = min(args.repetitions, 3)
    platforms = [x for x in args.platforms.split(",") if x]
    if any(x not in PLATFORMS for x in platforms):
        print(f"unknown platform in {args.platforms}", file=sys.stderr)
        return 2

    stampel = (args.stampel or args.build / "stampel").resolve()
    programs = bench_programs(args.build)
    versions = {"after": programs}
    stampels = {"": stampel}
    if args.before:
        versions["before"] = bench_programs(args.before)
        stampels["before "] = (args.before / "stampel").resolve()
    for f in [f for v in versions.values() for f in v.values()] + list(stampels.values()):
        if not f.is_file():
            print(f"missing {f}: build the bench_all target first", file=sys.stderr)
            return 2
    bare = programs["bench_bare_window"].resolve()

    load_before = os.getloadavg()[0]
    root = Path(tempfile.mkdtemp(prefix="stampel-bench-"))
    xserver = None
    per_platform = {}
    inproc = {v: {} for v in versions}
    try:
        env = scratch_environment(root)
        if "xcb" in platforms:
            xserver = XServer()
        out_dir = root / "results"
        out_dir.mkdir()
        for v, progs in versions.items():
            tag = "-" + v
            r = inproc[v]
            r["core"] = run_google_benchmark(progs["bench_settings_core"], env, args.repetitions, out_dir, tag)
            r["windows"] = run_google_benchmark(progs["bench_settings_windows"], env, args.repetitions, out_dir,
                                                tag)
            r["ticks"] = run_google_benchmark(progs["bench_sessions"], env, 1, out_dir, tag + "-ticks",
                                              bench_filter="BM_SessionTick|BM_MinuteTick")
            r["stats"] = stat_calls_per_tick(progs["bench_sessions"], env, out_dir, v)
            # Three fills of each, interleaved, each block of 10,000 entries
            # compared at its quickest: a block takes well under a second, and
            # a busy spell of the machine's can slow one fill's blocks by half.
            r["history"] = run_google_benchmark(progs["bench_history"], env, history_fills, out_dir,
                                                tag, bench_filter="BM_AddToHistory_Fill|BM_PlainTextEditFill")

        for platform in platforms:
            penv = platform_env(env, platform, xserver)
            data = {}
            for v, progs in versions.items():
                tag = f"-{v}-{platform}"
                data[v] = {
                    "logs": run_google_benchmark(progs["bench_history"], penv, args.repetitions, out_dir, tag,
                                                 bench_filter="BM_HistorySaveFile|BM_CopyLogFile"),
                    "views": run_google_benchmark(progs["bench_sessions"], penv, 1, out_dir, tag + "-views",
                                                  bench_filter="BM_DueMinute|BM_SessionsList"),
                }
            saved = next((root / "results").glob("dummy"), None)
            data["small"] = time_programs(stampels, bare, penv, root, [(0, False), (10, False)], args.runs,
                                          platform + "-small")
            large_cases = [(100, False), (250, False), (500, False), (1000, False), (1000, True)]
            data["large"] = time_programs({"": stampel}, bare, penv, root, large_cases, args.large_runs,
                                          platform + "-large")
            if args.before:
                data["large"].update(time_programs({"before ": stampels["before "]}, bare, penv, root,
                                                   [(1000, False), (1000, True)], args.large_runs,
                                                   platform + "-large-before", floors=False))
            if args.huge_runs > 0:
                data["huge"] = time_programs({"": stampel}, bare, penv, root, [(10000, False)], args.huge_runs,
                                             platform + "-huge", floors=False, warm=False)
            per_platform[platform] = data
            del saved

        # cp of the saved log, as a process of its own.
        log_file = root / "cp-source.log"
        with open(log_file, "wb") as f:
            f.write(os.urandom(1) * 0)
        size = int(find(per_platform[platforms[0]]["after"]["logs"], "BM_HistorySaveFile")["file_bytes"])
        with open(log_file, "wb") as f:
            line = b"5/14/2003 10:05:00 AM /home/user/exports/daily report.txt has been renamed x.log\r\n"
            f.write((line * (size // len(line) + 1))[:size])
        cp_runs = cp_seconds(log_file, root, max(args.repetitions, 5) * 2)

        print(f"  idle for {args.idle_seconds:.0f} s ...", file=sys.stderr, flush=True)
        idle_files = root / "files-idle"
        idle_files.mkdir()
        session_file(idle_files / "none.stj", idle_files / "inputs", 0)
        # Six hours away: none of them is due while the measurement lasts.
        session_file(idle_files / "active.stj", idle_files / "inputs",
                     100, active_hour=(time.localtime().tm_hour + 6) % 24)
        idle_programs, idle_env = {}, {}
        for platform in platforms:
            penv = platform_env(env, platform, xserver)
            for case, file in (("none", "none.stj"), ("active", "active.stj")):
                copy = private_copy(stampel, root / f"idle-{platform}-{case}")
                idle_programs[(platform, case)] = [str(copy), str(idle_files / file)]
                # The programs idle side by side: each in a runtime folder of
                # its own, or the later ones would hand over to the first.
                runtime = root / f"runtime-{platform}-{case}"
                runtime.mkdir(mode=0o700)
                idle_env[(platform, case)] = dict(penv, XDG_RUNTIME_DIR=str(runtime))
            floor = private_copy(bare, root / f"idle-{platform}-floor")
            idle_programs[(platform, "floor")] = [str(floor), "--mdi"]
            idle_programs[(platform, "clock")] = [str(floor), "--mdi", "--clock"]
            idle_env[(platform, "floor")] = idle_env[(platform, "clock")] = penv
        idle = measure_idle(idle_programs, idle_env, args.idle_seconds)
    except (RuntimeError, KeyError, OSError, subprocess.TimeoutExpired, subprocess.CalledProcessError) as e:
        print(f"benchmark run failed: {e}", file=sys.stderr)
        return 1
    finally:
        if xserver:
            xserver.stop()
        shutil.rmtree(root, ignore_errors=True)

    # The raw figures, for a second look (and for a table that could not be printed).
    raw = args.build / "bench-results.json"
    raw.write_text(json.dumps({"platforms": per_platform, "inproc": inproc, "cp": cp_runs,
                               "idle": {f"{k[0]} {k[1]}": v for k, v in idle.items()}}, indent=1, default=str))
    print(f"  raw figures in {raw}", file=sys.stderr, flush=True)

    has_before = bool(args.before)
    t = Table(has_before)

    def both(get, fmt):
        """The figure for the program measured and, where there is one, the earlier one."""
        after = get("after")
        before = get("before") if has_before else None
        return after, fmt(after), ("" if before is None else fmt(before))

    t.section(f"Whole program, start to the main window shown and usable; floor: {MDI_FLOOR}")
    for platform in platforms:
        data = per_platform[platform]
        small, large = data["small"], data["large"]
        name = PLATFORM_NAMES[platform]
        floor = median_of(small["mdi floor"], "startup")
        lfloor = median_of(small["mdi floor"] + large["mdi floor"], "startup")

        def startup(prefix, n, listed=""):
            group = small if n <= 10 else large
            key = f"{prefix}{n} sessions{listed}"
            return median_of(group[key], "startup") if key in group else None

        def pre(v):
            return "" if v == "after" else "before "

        t.add(f"[{name}] start-up, plain QMainWindow (median of {args.runs})",
              ms(median_of(small["plain floor"], "startup")))
        t.add(f"[{name}] start-up, MDI floor (median of {args.runs})", ms(floor))
        for n, target in ((0, 1.15), (10, 1.3)):
            a, fa, fb = both(lambda v: startup(pre(v), n), lambda x: ms(x))
            label = "a file of 0 sessions (one empty window)" if n == 0 else f"{n} sessions"
            t.add(f"[{name}] start-up, {label} (median of {args.runs})", fa, before=fb)
            a, fa, fb = both(lambda v: startup(pre(v), n) / floor, lambda x: f"{x:.2f}x")
            t.add(f"[{name}] start-up, {n} sessions / MDI floor", fa, f"<= {target}x", a <= target, fb)
        for n in (100, 250, 500):
            t.add(f"[{name}] {n:,} sessions to usable (median of {args.large_runs})", ms(startup("", n)))
        for listed, label in (("", "list hidden"), (" list", "list shown")):
            a, fa, fb = both(lambda v: startup(pre(v), 1000, listed), lambda x: ms(x))
            t.add(f"[{name}] 1,000 sessions to usable, {label} (median of {args.large_runs})", fa, before=fb)
        a, fa, fb = both(lambda v: startup(pre(v), 1000) / lfloor, lambda x: f"{x:.1f}x")
        t.add(f"[{name}] 1,000 sessions / MDI floor", fa, "<= 20x", a <= 20, fb)
        a, fa, fb = both(lambda v: startup(pre(v), 1000, " list") / startup(pre(v), 1000), lambda x: f"{x:.2f}x")
        t.add(f"[{name}] 1,000 sessions, list shown / hidden", fa, "<= 1.2x", a <= 1.2, fb)
        s100, s1000 = startup("", 100), startup("", 1000)
        t.add(f"[{name}] 1,000 / 100 sessions", ratio(s1000, s100), "<= 11x", s1000 / s100 <= 11)

        def exit_of(prefix, n, listed=""):
            group = small if n <= 10 else large
            return median_of(group[f"{prefix}{n} sessions{listed}"], "exit")

        for n in (10, 100, 250, 500):
            t.add(f"[{name}] exit (saving, closing every window), {n:,} sessions", ms(exit_of("", n)))
        a, fa, fb = both(lambda v: exit_of(pre(v), 1000), lambda x: ms(x))
        t.add(f"[{name}] exit (saving, closing every window), 1,000 sessions", fa, "<= 300 ms", a <= 0.3, fb)
        a, fa, fb = both(lambda v: exit_of(pre(v), 1000, " list"), lambda x: ms(x))
        t.add(f"[{name}] exit, 1,000 sessions, list shown", fa, before=fb)
        t.add(f"[{name}] exit, 1,000 / 500 sessions", ratio(exit_of("", 1000), exit_of("", 500)),
              "<= 2.2x (linear)", exit_of("", 1000) / exit_of("", 500) <= 2.2)
        rss = (median_of(large["1000 sessions"], "rss") - median_of(large["100 sessions"], "rss")) / 900
        heap = (median_of(large["1000 sessions"], "heap") - median_of(large["100 sessions"], "heap")) / 900
        t.add(f"[{name}] memory per session window (resident, 1,000 - 100)", f"{rss / 1024:.0f} KB",
              "<= 100 KB", rss <= 100 * 1024)
        t.add(f"[{name}] memory per session window (heap, 1,000 - 100)", f"{heap / 1024:.0f} KB")
        if "huge" in data:
            huge = data["huge"]["10000 sessions"]
            s10k, e10k = median_of(huge, "startup"), median_of(huge, "exit")
            runs10k = "1 run" if args.huge_runs == 1 else f"median of {args.huge_runs}"
            t.add(f"[{name}] 10,000 sessions to usable ({runs10k})", ms(s10k))
            t.add(f"[{name}] 10,000 / 1,000 sessions to usable", ratio(s10k, s1000), "<= 12x", s10k / s1000 <= 12)
            t.add(f"[{name}] exit, 10,000 sessions ({runs10k})", ms(e10k))
            t.add(f"[{name}] exit, 10,000 / 1,000 sessions", ratio(e10k, exit_of("", 1000)), "<= 12x",
                  e10k / exit_of("", 1000) <= 12)
            heap10k = (median_of(huge, "heap") - median_of(large["1000 sessions"], "heap")) / 9000
            t.add(f"[{name}] memory per session window (heap, 10,000 - 1,000)", f"{heap10k / 1024:.0f} KB",
                  f"<= {heap * 1.1 / 1024:.0f} KB (linear)", heap10k <= heap * 1.1)

    t.section("A minute in which 1,000 active sessions are due (one shared tick, a clock standing at the minute)")
    for platform in platforms:
        name = PLATFORM_NAMES[platform]
        data = per_platform[platform]

        def due(v, arg, key):
            return find(data[v]["views"], f"BM_DueMinute/{arg}")[key]

        a, fa, fb = both(lambda v: due(v, 1, "renamed_s"), ms)
        t.add(f"[{name}] list shown: from the minute's start to the last rename", fa, "<= 5 s", a <= 5, fb)
        a, fa, fb = both(lambda v: due(v, 1, "settled_s"), ms)
        t.add(f"[{name}] list shown: until the windows and the list are up to date", fa, before=fb)
        a, fa, fb = both(lambda v: due(v, 0, "renamed_s"), ms)
        t.add(f"[{name}] list hidden: to the last rename", fa, before=fb)
        a, fa, fb = both(lambda v: due(v, 1, "cpu_s"), ms)
        t.add(f"[{name}] list shown: processor time of the minute", fa, before=fb)
        a, fa, fb = both(lambda v: due(v, 0, "cpu_s"), ms)
        t.add(f"[{name}] list hidden: processor time of the minute", fa, before=fb)
        a, fa, fb = both(lambda v: due(v, 1, "cpu_s") / due(v, 0, "cpu_s"), lambda x: f"{x:.2f}x")
        t.add(f"[{name}] processor time, list shown / hidden", fa, "<= 2x", a <= 2, fb)

    t.section("View > Sessions with 1,000 session windows (processor time, painting included)")
    for platform in platforms:
        name = PLATFORM_NAMES[platform]
        data = per_platform[platform]
        for key, label in (("first_show_cpu_s", "shown the first time (made)"), ("show_cpu_s", "shown"),
                           ("hide_cpu_s", "hidden")):
            a, fa, fb = both(lambda v: find(data[v]["views"], "BM_SessionsList")[key], ms)
            t.add(f"[{name}] list {label}", fa, "<= 50 ms", a <= 0.05, fb)

    t.section("Save Log File As, 100,000 entries; floor: cp of the same bytes, as a process of its own")
    cp = statistics.median(cp_runs)
    t.add(f"cp of a file of the same size (median of {len(cp_runs)})", ms(cp))
    for platform in platforms:
        name = PLATFORM_NAMES[platform]
        data = per_platform[platform]
        a, fa, fb = both(lambda v: seconds(find(data[v]["logs"], "BM_HistorySaveFile")), ms)
        size = find(data["after"]["logs"], "BM_HistorySaveFile")["file_bytes"]
        t.add(f"[{name}] SaveFile, 100,000-entry log ({size / 1e6:.1f} MB), a new file", fa, before=fb)
        a, fa, fb = both(lambda v: seconds(find(data[v]["logs"], "BM_HistorySaveFile")) / cp,
                         lambda x: f"{x:.2f}x")
        t.add(f"[{name}] SaveFile / cp", fa, "<= 1.5x", a <= 1.5, fb)
        over = find(data["after"]["logs"], "BM_HistorySaveFileOver")
        t.add(f"[{name}] SaveFile over the log saved before (flushed before it is replaced)", with_cpu(over))
        a, fa, fb = both(lambda v: find(data[v]["logs"], "BM_CopyLogFile"), with_cpu)
        t.add(f"[{name}] the same bytes through the durable writer, in-process", fa, before=fb)

    def quickest(v, bench):
        return find(inproc[v]["history"], bench)["lowest"]

    t.section("History pane, 100,000 entries (offscreen), each block of 10,000 the quickest of "
              f"{history_fills} fills; floor: a plain QPlainTextEdit")
    for label, key in (("entries 1-10,000", "first10k_us_per_entry"),
                       ("entries 90,001-100,000", "last10k_us_per_entry")):
        a, fa, fb = both(lambda v: quickest(v, "BM_AddToHistory_Fill")[key], lambda x: f"{x:.1f} us")
        t.add(f"AddToHistory, {label}, per entry", fa, before=fb)
        t.add(f"plain QPlainTextEdit, {label}, per entry",
              f"{quickest('after', 'BM_PlainTextEditFill')[key]:.1f} us")
        a, fa, fb = both(lambda v: quickest(v, "BM_AddToHistory_Fill")[key] /
                         quickest(v, "BM_PlainTextEditFill")[key], lambda x: f"{x:.2f}x")
        t.add(f"AddToHistory / plain QPlainTextEdit, {label}", fa, "<= 1.3x", a <= 1.3, fb)
    a, fa, fb = both(lambda v: quickest(v, "BM_AddToHistory_Fill")["last10k_us_per_entry"] /
                     quickest(v, "BM_AddToHistory_Fill")["first10k_us_per_entry"], lambda x: f"{x:.2f}x")
    t.add("AddToHistory, last 10,000 / first 10,000", fa, "<= 1.5x", a <= 1.5, fb)
    for key, label in (("rss_bytes_per_entry", "RSS"), ("heap_bytes_per_entry", "heap")):
        a, fa, fb = both(lambda v: find(inproc[v]["history"], "BM_AddToHistory_Fill")[key], lambda x: f"{x:.0f} bytes")
        t.add(f"AddToHistory, memory held per entry ({label})", fa, before=fb)

    t.section("Minute tick, active sessions none due (offscreen)")
    for n in (100, 1000):
        a, fa, fb = both(lambda v: seconds(find(inproc[v]["ticks"], f"BM_SessionTick/{n}")) / n, ms)
        t.add(f"each session's tick, {n:,} active sessions, per session", fa, before=fb)
        a, fa, fb = both(lambda v: seconds(find(inproc[v]["ticks"], f"BM_MinuteTick/{n}")) / n, ms)
        t.add(f"shared minute tick, {n:,} active sessions, per session", fa, "<= 10 us", a <= 10e-6, fb)
    if inproc["after"]["stats"] is not None:
        a, fa, fb = both(lambda v: inproc[v]["stats"], lambda x: f"{x:.1f}")
        t.add("stat calls per session per tick (strace)", fa, "<= 2", a <= 2, fb)

    t.section(f"Idle, {args.idle_seconds:.0f} s after start-up settled (processor time of all threads)")
    for platform in platforms:
        name = PLATFORM_NAMES[platform]
        for case, label in (("floor", "MDI floor"), ("clock", "MDI floor with a clock changed every second"),
                            ("none", "no active session"), ("active", "100 active sessions, none due")):
            r = idle[(platform, case)]
            share = r["cpu_share"] * 100
            if case in ("floor", "clock"):
                t.add(f"[{name}] idle, {label}", f"{share:.3f}% of a core")
            else:
                t.add(f"[{name}] idle, {label}", f"{share:.3f}% of a core", "< 0.05%", share < 0.05)
            t.add(f"[{name}] idle, {label}: wake-ups", f"{r['main_wakeups']:.2f}/s main thread, "
                  f"{r['all_wakeups']:.2f}/s all threads")

    t.section("Figures that are good and must stay so (offscreen)")
    layers = [("INI file write", "BM_ProfileWrite"), ("INI file read", "BM_ProfileRead"),
              ("INI key lookup (in memory)", "BM_ProfileLookup"),
              (".stj save (read, set, write)", "BM_StjSave"), (".stj load", "BM_StjLoad")]
    for label, bench in layers:
        show = with_cpu if bench in ("BM_ProfileWrite", "BM_StjSave") else (lambda e: ms(seconds(e)))
        for n in (10, 1000, 10000):
            a, fa, fb = both(lambda v: find(inproc[v]["core"], f"{bench}/{n}"), show)
            if n == 1000 and bench != "BM_ProfileLookup":
                t.add(f"{label}, {n:,} sessions", fa, "< 10 ms", seconds(a) < 10e-3, fb)
            else:
                t.add(f"{label}, {n:,} sessions", fa, before=fb)
        big = seconds(find(inproc["after"]["core"], f"{bench}/10000"))
        mid = seconds(find(inproc["after"]["core"], f"{bench}/1000"))
        t.add(f"{label}, 10,000 / 1,000", f"{big / mid:.2f}x", "<= 12x", big / mid <= 12)

    for bench, label in (("BM_saveprofilesettings", "saveprofilesettings"),
                         ("BM_getprofilesettings", "getprofilesettings")):
        for n in (10, 100):
            a, fa, fb = both(lambda v: find(inproc[v]["windows"], f"{bench}/{n}"), with_cpu)
            t.add(f"{label}, {n} session windows", fa, before=fb)
    a, fa, fb = both(lambda v: find(inproc[v]["windows"], "BM_exitSteps/10"), with_cpu)
    t.add("closing step, 10 session windows", fa, before=fb)

    load = os.getloadavg()[0]
    print(f"\nStampel benchmarks: wall-clock medians, {os.cpu_count()} CPUs, load average {load_before:.1f} "
          f"before, {load:.1f} after")
    t.print()
    fill = find(inproc["after"]["history"], "BM_AddToHistory_Fill")
    plain = find(inproc["after"]["history"], "BM_PlainTextEditFill")
    for label, entry in (("AddToHistory", fill), ("plain QPlainTextEdit", plain)):
        for kind, values in (("median", entry), ("quickest", entry["lowest"])):
            blocks = [f"{values[k]:.0f}" for k in sorted(k for k in values if k.startswith("block"))]
            print(f"{label} us/entry by block of 10,000, {kind}: " + " ".join(blocks))
    for platform in platforms:
        data = per_platform[platform]
        print(f"{PLATFORM_NAMES[platform]} runs, start to usable / exit, ms:")
        for group in ("small", "large", "huge"):
            for name, runs in data.get(group, {}).items():
                print(f"  {name}: " + " ".join(f"{r['startup'] * 1e3:.0f}/{r['exit'] * 1e3:.0f}" for r in runs))
    print("Start-up is timed from the process's start to the moment the main window, first shown and")
    print("painted, has run the events its show left queued. The exit is the closing step (the exit")
    print("saving and the closing of every session window) to the end of the main window.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
