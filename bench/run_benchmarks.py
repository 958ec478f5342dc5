#!/usr/bin/env python3
"""Runs every Stampel benchmark and prints one table: each figure beside its
target, with "met" or "missed".

    bench/run_benchmarks.py --build build-bench --stampel build-bench/stampel

Everything runs offscreen, with HOME, the XDG folders and TMPDIR in a scratch
folder, so no benchmark reads or writes the user's own files. A missed target
is reported, never turned into a failure: the exit status says only whether
every benchmark ran.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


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
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("STAMPEL_BENCH_EXIT_AFTER_SHOW", None)
    return env


def run_google_benchmark(program: Path, env: dict, repetitions: int, out_dir: Path) -> dict:
    """Runs one benchmark program; returns {name: entry}: the median of the
    repetitions (or the single run), with "fastest", the quickest repetition's
    wall-clock seconds."""
    out = out_dir / (program.name + ".json")
    args = [str(program), f"--benchmark_out={out}", "--benchmark_out_format=json"]
    if repetitions > 1:
        # Repetitions of all the cases interleaved at random: a burst of load from
        # elsewhere on the machine spreads over every case instead of landing on
        # one of a pair whose ratio is compared.
        args += [f"--benchmark_repetitions={repetitions}", "--benchmark_display_aggregates_only=true",
                 "--benchmark_enable_random_interleaving=true"]
    print(f"  running {program.name} ...", file=sys.stderr, flush=True)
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


def ten_session_file(path: Path, inputs: Path) -> None:
    """The settings file of the start-up run, as the program writes one."""
    inputs.mkdir(parents=True, exist_ok=True)
    lines = ["[Stampel]", "NumSessions=10", "WindowState=0"]
    for k in range(1, 11):
        input_file = inputs / f"daily report {k}.txt"
        input_file.write_text("report\n")
        lines += [f"[Session{k}]", f"InputFile={input_file}", "FileExtension=log",
                  f"Preamble=report{k}-", f"Hour={k % 12}", "Min=" + ("05" if k % 2 else "30"),
                  f"AmPm={k % 2}", f"Frequency={k % 8}", f"AutoActivate={1 if k % 2 == 0 else 0}"]
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode())


def time_startup(stampel: Path, bare: Path, env: dict, root: Path, runs: int) -> dict:
    """Whole processes, from start to the end that follows the first show of
    the main window, run alternately so both see the same machine."""
    # A copy of its own: Stampel writes default.stj beside itself when it closes.
    prog = root / "startup" / "stampel"
    prog.parent.mkdir(parents=True)
    shutil.copy2(stampel, prog)
    floor = root / "startup-bare" / bare.name
    floor.parent.mkdir(parents=True)
    shutil.copy2(bare, floor)
    settings = root / "startup-files" / "ten.stj"
    settings.parent.mkdir(parents=True)
    ten_session_file(settings, settings.parent / "inputs")

    run_env = dict(env, STAMPEL_BENCH_EXIT_AFTER_SHOW="1")

    def once(args):
        start = time.perf_counter()
        done = subprocess.run(args, env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, timeout=120)
        elapsed = time.perf_counter() - start
        if done.returncode != 0:
            raise RuntimeError(f"{args[0]} ended with {done.returncode}:\n{done.stderr[-2000:]}")
        return elapsed

    print(f"  timing start-up, {runs} runs each ...", file=sys.stderr, flush=True)
    programs = {
        "stampel": [str(prog), str(settings)],
        "bare": [str(floor)],
        # The same with one line of text to lay out, as every window with text has.
        "bare_label": [str(floor), "--label"],
    }
    # One untimed run each, so all start from a warm file cache.
    for args in programs.values():
        once(args)
    times = {name: [] for name in programs}
    for _ in range(runs):
        for name, args in programs.items():
            times[name].append(once(args))

    # The run really loaded the ten sessions: its closing step saved them.
    saved = (prog.parent / "default.stj").read_text(errors="replace")
    if "NumSessions=10" not in saved:
        raise RuntimeError("Stampel's start-up run did not open the ten sessions")
    result = {name: statistics.median(t) for name, t in times.items()}
    result.update({name + "_all": t for name, t in times.items()})
    return result


def ms(s: float) -> str:
    if s >= 1e-3:
        return f"{s * 1e3:.2f} ms"
    return f"{s * 1e6:.1f} us" if s >= 1e-6 else f"{s * 1e9:.0f} ns"


class Table:
    def __init__(self):
        self.rows = []

    def add(self, case: str, figure: str, target: str = "", met=None):
        result = "" if met is None else ("met" if met else "missed")
        self.rows.append((case, figure, target, result))

    def print(self):
        head = ("Case", "Figure", "Target", "Result")
        widths = [max(len(r[i]) for r in self.rows + [head]) for i in range(4)]
        line = "  ".join("-" * w for w in widths)
        print(line)
        print("  ".join(h.ljust(w) for h, w in zip(head, widths)))
        print(line)
        for r in self.rows:
            print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        print(line)


def main() -> int:
    here = Path(__file__).resolve().parent
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", type=Path, default=here.parent / "build-bench",
                   help="the build folder holding bench/ (default: build-bench)")
    p.add_argument("--stampel", type=Path, default=None,
                   help="the program whose start-up is timed (default: BUILD/stampel)")
    p.add_argument("--runs", type=int, default=10, help="start-up runs of each program (default 10)")
    p.add_argument("--repetitions", type=int, default=5,
                   help="repetitions of each settings-file benchmark; the median is shown (default 5)")
    p.add_argument("--history-repetitions", type=int, default=1,
                   help="fills of 100,000 history entries (default 1; each takes about 20 s)")
    args = p.parse_args()

    bench_dir = args.build / "bench"
    stampel = args.stampel or args.build / "stampel"
    for f in [bench_dir / n for n in ("bench_settings_core", "bench_settings_windows", "bench_history",
                                      "bench_bare_window")] + [stampel]:
        if not f.is_file():
            print(f"missing {f}: build the bench_all target first", file=sys.stderr)
            return 2

    load_before = os.getloadavg()[0]
    root = Path(tempfile.mkdtemp(prefix="stampel-bench-"))
    try:
        env = scratch_environment(root)
        out_dir = root / "results"
        out_dir.mkdir()
        core = run_google_benchmark(bench_dir / "bench_settings_core", env, args.repetitions, out_dir)
        windows = run_google_benchmark(bench_dir / "bench_settings_windows", env, args.repetitions, out_dir)
        history = run_google_benchmark(bench_dir / "bench_history", env, args.history_repetitions, out_dir)
        startup = time_startup(stampel.resolve(), (bench_dir / "bench_bare_window").resolve(), env, root,
                               args.runs)
    except (RuntimeError, KeyError, OSError, subprocess.TimeoutExpired) as e:
        print(f"benchmark run failed: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)

    t = Table()
    layers = [("INI file write", "BM_ProfileWrite"), ("INI file read", "BM_ProfileRead"),
              ("INI key lookup (in memory)", "BM_ProfileLookup"),
              (".stj save (read, set, write)", "BM_StjSave"), (".stj load", "BM_StjLoad")]
    for label, name in layers:
        entries = [find(core, f"{name}/{n}") for n in (10, 1000, 10000)]
        small, mid, big = (seconds(e) for e in entries)
        show = with_cpu if name in ("BM_ProfileWrite", "BM_StjSave") else (lambda e: ms(seconds(e)))
        t.add(f"{label}, 10 sessions", show(entries[0]))
        if name == "BM_ProfileLookup":
            t.add(f"{label}, 1,000 sessions", show(entries[1]))
        else:
            t.add(f"{label}, 1,000 sessions", show(entries[1]), "< 10 ms", mid < 10e-3)
        t.add(f"{label}, 10,000 sessions", show(entries[2]))
        fastest = entries[2]["fastest"] / entries[1]["fastest"]
        t.add(f"{label}, 10,000 / 1,000", f"{big / mid:.2f}x (fastest runs {fastest:.2f}x)", "<= 12x",
              big / mid <= 12)

    for name, label in (("BM_saveprofilesettings", "saveprofilesettings"),
                        ("BM_getprofilesettings", "getprofilesettings")):
        for n in (10, 100):
            t.add(f"{label}, {n} session windows", with_cpu(find(windows, f"{name}/{n}")))
    t.add("closing step, 10 session windows", with_cpu(find(windows, "BM_exitSteps/10")))

    fill = find(history, "BM_AddToHistory_Fill")
    first, last = fill["first10k_us_per_entry"], fill["last10k_us_per_entry"]
    t.add("AddToHistory, entries 1-10,000", f"{first:.1f} us/entry")
    t.add("AddToHistory, entries 90,001-100,000", f"{last:.1f} us/entry")
    t.add("AddToHistory, last 10,000 / first 10,000", f"{last / first:.2f}x", "<= 1.5x", last / first <= 1.5)
    t.add("AddToHistory, memory held per entry (RSS)", f"{fill['rss_bytes_per_entry']:.0f} bytes")
    t.add("AddToHistory, memory held per entry (heap)", f"{fill['heap_bytes_per_entry']:.0f} bytes")
    t.add("SaveFile, 100,000-entry log", with_cpu(find(history, "BM_HistorySaveFile")))

    ratio = startup["stampel"] / startup["bare"]
    t.add(f"start-up, bare Qt window (median of {args.runs})", ms(startup["bare"]))
    t.add(f"start-up, bare Qt window with a label (median of {args.runs})", ms(startup["bare_label"]))
    t.add(f"start-up, stampel with 10 sessions (median of {args.runs})", ms(startup["stampel"]))
    fastest = min(startup["stampel_all"]) / min(startup["bare_all"])
    t.add("start-up, stampel / bare Qt window", f"{ratio:.2f}x (fastest runs {fastest:.2f}x)", "<= 1.5x",
          ratio <= 1.5)

    load = os.getloadavg()[0]
    print(f"\nStampel benchmarks: wall-clock medians ({args.repetitions} repetitions; history pane "
          f"{args.history_repetitions}), {os.cpu_count()} CPUs, load average {load_before:.1f} before, "
          f"{load:.1f} after")
    t.print()
    blocks = [f"{fill[k]:.0f}" for k in sorted(k for k in fill if k.startswith("block"))]
    print("AddToHistory us/entry by block of 10,000: " + " ".join(blocks))
    print("start-up runs, ms: " + " | ".join(
        name + " " + " ".join(f"{s * 1e3:.0f}" for s in startup[name + "_all"])
        for name in ("stampel", "bare", "bare_label")))
    print("Start-up counts the whole process; Stampel's closing step (save, close the windows,")
    print("store the placement) follows the first show and is inside its figure.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
