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
        entry["fastest"] = min(seconds(r) for r in runs.get(name, [entry]))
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
                          timeout=600)
    end = time.monotonic_ns()
    if done.returncode != 0:
        raise RuntimeError(f"{args[0]} ended with {done.returncode}:\n{done.stderr[-2000:]}")
    probe = parse_probe(done.stdout)
    if "usable" not in probe or "closed" not in probe:
        raise RuntimeError(f"{args[0]} reported no start-up: {done.stdout[-500:]!r} {done.stderr[-1000:]}")
    return {"startup": (probe["usable"] - start) * 1e-9, "exit": (probe["closed"] - probe["closing"]) * 1e-9,
            "process": (end - start) * 1e-9, "rss": probe.get("rss", 0), "heap": probe.get("heap", 0)}


def check_saved(program: Path, n: int) -> None:
    saved = (program.parent / "default.stj").read_bytes()
    if f"NumSessions={n}\r\n".encode() not in saved:
        raise RuntimeError(f"the run of {n} sessions did not save {n} sessions")


def time_programs(stampel: Path, bare: Path, env: dict, root: Path, counts, runs: int, tag: str) -> dict:
    """Whole processes, each program once per round, rounds repeated: every
    program sees the same machine. Returns {name: [run, ...]}."""
    floor = private_copy(bare, root / f"floor-{tag}")
    programs = {"mdi floor": [str(floor), "--mdi"]}
    if 10 in counts:
        programs["plain floor"] = [str(floor)]
    copies = {}
    for n in counts:
        files = root / f"files-{n}"
        settings = files / f"{n}.stj"
        if not settings.exists():
            session_file(settings, files / "inputs", n)
        copies[n] = private_copy(stampel, root / f"stampel-{tag}-{n}")
        programs[f"{n} sessions"] = [str(copies[n]), str(settings)]

    print(f"  timing {', '.join(programs)} ({tag}), {runs} rounds ...", file=sys.stderr, flush=True)
    # One untimed run each, so all start from a warm file cache.
    for args in programs.values():
        run_probed(args, env)
    times = {name: [] for name in programs}
    for _ in range(runs):
        for name, args in programs.items():
            times[name].append(run_probed(args, env))
    for n, program in copies.items():
        check_saved(program, n)
    return times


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
    def __init__(self):
        self.rows = []

    def section(self, title: str):
        self.rows.append((title, None, None, None))

    def add(self, case: str, figure: str, target: str = "", met=None):
        result = "" if met is None else ("met" if met else "missed")
        self.rows.append(("  " + case, figure, target, result))

    def print(self):
        head = ("Case", "Figure", "Target", "Result")
        body = [r for r in self.rows if r[1] is not None]
        widths = [max(len(r[i]) for r in body + [head]) for i in range(4)]
        line = "  ".join("-" * w for w in widths)
        print(line)
        print("  ".join(h.ljust(w) for h, w in zip(head, widths)))
        print(line)
        for r in self.rows:
            if r[1] is None:
                print(r[0])
            else:
                print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        print(line)


def main() -> int:
    here = Path(__file__).resolve().parent
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", type=Path, default=here.parent / "build-bench",
                   help="the build folder holding bench/ (default: build-bench)")
    p.add_argument("--stampel", type=Path, default=None,
                   help="the program whose start-up is timed (default: BUILD/stampel)")
    p.add_argument("--runs", type=int, default=10,
                   help="rounds of the 10-session start-up and its floors (default 10)")
    p.add_argument("--large-runs", type=int, default=3,
                   help="rounds of the 100- to 1,000-session runs and their floor (default 3)")
    p.add_argument("--repetitions", type=int, default=5,
                   help="repetitions of each settings-file and log-file benchmark; the median is shown (default 5)")
    p.add_argument("--idle-seconds", type=float,
                   default=float(os.environ.get("STAMPEL_BENCH_IDLE_SECONDS", "120")),
                   help="length of the idle measurement (default 120, or STAMPEL_BENCH_IDLE_SECONDS)")
    p.add_argument("--platforms", default=",".join(PLATFORMS),
                   help="offscreen, xcb (a private Xvfb) or both (default)")
    args = p.parse_args()
    platforms = [x for x in args.platforms.split(",") if x]
    if any(x not in PLATFORMS for x in platforms):
        print(f"unknown platform in {args.platforms}", file=sys.stderr)
        return 2

    bench_dir = args.build / "bench"
    stampel = (args.stampel or args.build / "stampel").resolve()
    programs = {n: bench_dir / n for n in ("bench_settings_core", "bench_settings_windows", "bench_history",
                                           "bench_sessions", "bench_bare_window")}
    for f in list(programs.values()) + [stampel]:
        if not f.is_file():
            print(f"missing {f}: build the bench_all target first", file=sys.stderr)
            return 2
    bare = programs["bench_bare_window"].resolve()

    load_before = os.getloadavg()[0]
    root = Path(tempfile.mkdtemp(prefix="stampel-bench-"))
    xserver = None
    per_platform = {}
    try:
        env = scratch_environment(root)
        if "xcb" in platforms:
            xserver = XServer()
        out_dir = root / "results"
        out_dir.mkdir()
        core = run_google_benchmark(programs["bench_settings_core"], env, args.repetitions, out_dir)
        windows = run_google_benchmark(programs["bench_settings_windows"], env, args.repetitions, out_dir)
        sessions = run_google_benchmark(programs["bench_sessions"], env, 1, out_dir)
        history = run_google_benchmark(programs["bench_history"], env, 1, out_dir, bench_filter="BM_AddToHistory_Fill")

        for platform in platforms:
            penv = platform_env(env, platform, xserver)
            logs = run_google_benchmark(programs["bench_history"], penv, args.repetitions, out_dir,
                                        tag="-" + platform, bench_filter="BM_HistorySaveFile|BM_CopyLogFile")
            small = time_programs(stampel, bare, penv, root, [10], args.runs, platform + "-small")
            large = time_programs(stampel, bare, penv, root, [100, 250, 500, 1000], args.large_runs,
                                  platform + "-large")
            per_platform[platform] = {"logs": logs, "small": small, "large": large}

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
    except (RuntimeError, KeyError, OSError, subprocess.TimeoutExpired) as e:
        print(f"benchmark run failed: {e}", file=sys.stderr)
        return 1
    finally:
        if xserver:
            xserver.stop()
        shutil.rmtree(root, ignore_errors=True)

    t = Table()
    t.section(f"Whole program, start to the main window shown and usable; floor: {MDI_FLOOR}")
    for platform in platforms:
        data = per_platform[platform]
        small, large = data["small"], data["large"]
        name = PLATFORM_NAMES[platform]
        floor = median_of(small["mdi floor"], "startup")
        s10 = median_of(small["10 sessions"], "startup")
        fastest = fastest_of(small["10 sessions"], "startup") / fastest_of(small["mdi floor"], "startup")
        t.add(f"[{name}] start-up, plain QMainWindow (median of {args.runs})",
              ms(median_of(small["plain floor"], "startup")))
        t.add(f"[{name}] start-up, MDI floor (median of {args.runs})", ms(floor))
        t.add(f"[{name}] start-up, 10 sessions (median of {args.runs})", ms(s10))
        t.add(f"[{name}] start-up, 10 sessions / MDI floor", f"{s10 / floor:.2f}x (fastest runs {fastest:.2f}x)",
              "<= 1.2x", s10 / floor <= 1.2)
        # The floor of the large rounds is the median of all its runs on this platform.
        lfloor = median_of(small["mdi floor"] + large["mdi floor"], "startup")
        for n in (100, 250, 500, 1000):
            t.add(f"[{name}] {n:,} sessions to usable (median of {args.large_runs})",
                  ms(median_of(large[f"{n} sessions"], "startup")))
        s100 = median_of(large["100 sessions"], "startup")
        s1000 = median_of(large["1000 sessions"], "startup")
        t.add(f"[{name}] 1,000 sessions / MDI floor", ratio(s1000, lfloor), "<= 30x", s1000 / lfloor <= 30)
        t.add(f"[{name}] 1,000 / 100 sessions", ratio(s1000, s100), "<= 11x", s1000 / s100 <= 11)
        exits = {n: median_of(large[f"{n} sessions"], "exit") for n in (100, 250, 500, 1000)}
        exits[10] = median_of(small["10 sessions"], "exit")
        for n in (10, 100, 250, 500):
            t.add(f"[{name}] exit (saving, closing every window), {n:,} sessions", ms(exits[n]))
        t.add(f"[{name}] exit (saving, closing every window), 1,000 sessions", ms(exits[1000]), "<= 1 s",
              exits[1000] <= 1.0)
        t.add(f"[{name}] exit, 500 / 250 sessions", ratio(exits[500], exits[250]), "<= 2.2x (linear)",
              exits[500] / exits[250] <= 2.2)
        t.add(f"[{name}] exit, 1,000 / 500 sessions", ratio(exits[1000], exits[500]), "<= 2.2x (linear)",
              exits[1000] / exits[500] <= 2.2)
        rss = (median_of(large["1000 sessions"], "rss") - median_of(large["100 sessions"], "rss")) / 900
        heap = (median_of(large["1000 sessions"], "heap") - median_of(large["100 sessions"], "heap")) / 900
        t.add(f"[{name}] memory per session window (resident, 1,000 - 100)", f"{rss / 1024:.0f} KB",
              "<= 100 KB", rss <= 100 * 1024)
        t.add(f"[{name}] memory per session window (heap, 1,000 - 100)", f"{heap / 1024:.0f} KB")

    t.section("Save Log File As, 100,000 entries; floor: the same bytes read and written by the same "
              "durable writer")
    for platform in platforms:
        logs = per_platform[platform]["logs"]
        name = PLATFORM_NAMES[platform]
        save, copy = find(logs, "BM_HistorySaveFile"), find(logs, "BM_CopyLogFile")
        plain = find(logs, "BM_CopyLogFilePlain")
        t.add(f"[{name}] SaveFile, 100,000-entry log ({save['file_bytes'] / 1e6:.1f} MB)", with_cpu(save))
        t.add(f"[{name}] copy of the same bytes (durable writer)", with_cpu(copy))
        t.add(f"[{name}] copy of the same bytes (plain, as cp)", with_cpu(plain))
        fastest = save["fastest"] / copy["fastest"]
        t.add(f"[{name}] SaveFile / copy", f"{seconds(save) / seconds(copy):.2f}x (fastest runs {fastest:.2f}x)",
              "<= 3x", seconds(save) / seconds(copy) <= 3)
        t.add(f"[{name}] SaveFile / copy, processor time", ratio(cpu_seconds(save), cpu_seconds(copy)))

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
        entries = [find(core, f"{bench}/{n}") for n in (10, 1000, 10000)]
        small_, mid, big = (seconds(e) for e in entries)
        show = with_cpu if bench in ("BM_ProfileWrite", "BM_StjSave") else (lambda e: ms(seconds(e)))
        t.add(f"{label}, 10 sessions", show(entries[0]))
        if bench == "BM_ProfileLookup":
            t.add(f"{label}, 1,000 sessions", show(entries[1]))
        else:
            t.add(f"{label}, 1,000 sessions", show(entries[1]), "< 10 ms", mid < 10e-3)
        t.add(f"{label}, 10,000 sessions", show(entries[2]))
        fastest = entries[2]["fastest"] / entries[1]["fastest"]
        t.add(f"{label}, 10,000 / 1,000", f"{big / mid:.2f}x (fastest runs {fastest:.2f}x)", "<= 12x",
              big / mid <= 12)

    for bench, label in (("BM_saveprofilesettings", "saveprofilesettings"),
                         ("BM_getprofilesettings", "getprofilesettings")):
        for n in (10, 100):
            t.add(f"{label}, {n} session windows", with_cpu(find(windows, f"{bench}/{n}")))
    t.add("closing step, 10 session windows", with_cpu(find(windows, "BM_exitSteps/10")))

    fill = find(history, "BM_AddToHistory_Fill")
    first, last = fill["first10k_us_per_entry"], fill["last10k_us_per_entry"]
    t.add("AddToHistory, entries 1-10,000", f"{first:.1f} us/entry")
    t.add("AddToHistory, entries 90,001-100,000", f"{last:.1f} us/entry")
    t.add("AddToHistory, last 10,000 / first 10,000", f"{last / first:.2f}x", "<= 1.5x", last / first <= 1.5)
    t.add("AddToHistory, memory held per entry (RSS)", f"{fill['rss_bytes_per_entry']:.0f} bytes")
    t.add("AddToHistory, memory held per entry (heap)", f"{fill['heap_bytes_per_entry']:.0f} bytes")

    for n in (100, 1000):
        tick = find(sessions, f"BM_SessionTick/{n}")
        t.add(f"minute tick, {n:,} active sessions none due, per session", ms(seconds(tick) / n))
    for n in (100, 1000):
        shared = find(sessions, f"BM_MinuteTick/{n}")
        t.add(f"shared minute tick, {n:,} active sessions none due, per session", ms(seconds(shared) / n))

    load = os.getloadavg()[0]
    print(f"\nStampel benchmarks: wall-clock medians, {os.cpu_count()} CPUs, load average {load_before:.1f} "
          f"before, {load:.1f} after")
    t.print()
    blocks = [f"{fill[k]:.0f}" for k in sorted(k for k in fill if k.startswith("block"))]
    print("AddToHistory us/entry by block of 10,000: " + " ".join(blocks))
    for platform in platforms:
        data = per_platform[platform]
        print(f"{PLATFORM_NAMES[platform]} runs, start to usable / exit, ms:")
        for group in ("small", "large"):
            for name, runs in data[group].items():
                print(f"  {name}: " + " ".join(f"{r['startup'] * 1e3:.0f}/{r['exit'] * 1e3:.0f}" for r in runs))
    print("Start-up is timed from the process's start to the moment the main window, first shown and")
    print("painted, has run the events its show left queued. The exit is the closing step: the exit")
    print("saving and the closing of every session window.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
