#!/usr/bin/env python3
"""What the game costs in a real window: CPU and peak memory under Xvfb at 1280x720, against
an anchor measured in the same run.

Usage: bench/window_bench.py [--build DIR] [--display :N] [--warmup S] [--measure S]
                             [--runs N] [--state NAME] [--shots DIR] [-- EXTRA GAME ARGS]

Starts its own Xvfb (1280x720x24) on the display given (default :95), and for each state
starts the game in a window, lets it run the warm-up, then reads the game process's own CPU
time (user + system, every thread) from /proc/PID/stat over the measured spell, and its peak
resident memory (VmHWM) from /proc/PID/status at the end. CPU time, not wall-clock time, so
other work on the machine changes the figures little; with --runs N each state runs N times
and the medians are printed beside the spreads.

The anchor is sdl_anchor (built beside the game): a bare SDL2 program presenting its whole
software surface at 60 Hz. It is measured the same way at the start of every round, and each
state's CPU is given as a ratio to the anchor of its own round (median and spread).

States:
  menu      the main menu after consent was given (a settings store that already holds it)
  panel     the settings panel open over the empanadas (tapped open, so the game is paused)
  cooking   the bot cooking the empanadas (--autoplay), the same as empanadas
  empanadas, honeychilli, eggroll, meat
            the bot cooking that recipe (scenes 2 to 5, --autoplay)
  all       the bot playing from the menu through all four recipes and home, in one process,
            to its end (about 500 s): CPU over the whole run, peak memory of the whole run
Without --state: menu, panel and the four recipes.

Extra arguments after -- go to the game (for instance --present software). Environment
variables such as COOKGAME_PRESENT pass through.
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

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")


def consented_store():
    d = tempfile.mkdtemp(prefix="cookbench-")
    with open(os.path.join(d, "settings.json"), "w") as f:
        json.dump({"IsFirstTime": 1, "Music": 1, "Volume": 1, "PolicyOff": 100, "ConsentSet": 1}, f)
    return d


def script_file(lines):
    f = tempfile.NamedTemporaryFile("w", prefix="cookbench-", suffix=".jsonl", delete=False)
    for line in lines:
        f.write(json.dumps(line) + "\n")
    f.close()
    return f.name


RECIPES = {"empanadas": 2, "honeychilli": 3, "eggroll": 4, "meat": 5}
STATES = ["menu", "panel", "cooking", *RECIPES, "all"]
# The longest a whole run from the menu may take before it counts as stuck.
ALL_TIMEOUT = 1200


def state_args(name):
    if name == "menu":
        return []
    if name == "panel":
        return ["--scene", "2", "--script", script_file([{"t": 2, "tap": "SettingPopup.set_btn_main"}])]
    if name == "cooking":
        return state_args("empanadas")
    if name in RECIPES:
        return ["--scene", str(RECIPES[name]), "--autoplay"]
    if name == "all":
        return ["--autoplay"]
    raise SystemExit("unknown state " + name)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 (utime, stime) are the 12th and 13th after the command name.
    return (int(fields[11]) + int(fields[12])) / TICKS


def peak_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def text_of(f):
    f.seek(0)
    return f.read()


def measure_whole(proc, name, err):
    """Waits for a run that ends by itself: its CPU share and peak memory from its own rusage."""
    t0 = time.monotonic()
    deadline = t0 + ALL_TIMEOUT
    while time.monotonic() < deadline:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            proc.returncode = os.waitstatus_to_exitcode(status)
            if proc.returncode != 0:
                raise SystemExit(f"{name}: the game failed ({proc.returncode}): {text_of(err)}")
            # ru_maxrss is the peak resident set in KiB, what VmHWM says while it runs.
            return 100 * (usage.ru_utime + usage.ru_stime) / (time.monotonic() - t0), usage.ru_maxrss / 1024
        time.sleep(0.2)
    raise SystemExit(f"{name}: still running after {ALL_TIMEOUT} s")


def measure(game, display, name, warmup, spell, extra, shots, anchor=None):
    env = dict(os.environ, DISPLAY=display)
    env.setdefault("SDL_AUDIODRIVER", "dummy")  # Xvfb has no sound card; the mixer still runs
    data = consented_store()
    args = [anchor] if anchor else [game, "--data-dir", data, *state_args(name), *extra]
    # A file, not a pipe: a long run could fill a pipe nobody reads and stall the game.
    err = tempfile.TemporaryFile("w+")
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=err, text=True)
    if name == "all" and not anchor:
        try:
            return measure_whole(proc, name, err)
        finally:
            if proc.returncode is None:
                proc.kill()
                proc.wait()
            shutil.rmtree(data, ignore_errors=True)
    try:
        time.sleep(warmup)
        if proc.poll() is not None:
            raise SystemExit(f"{name}: the game ended early ({proc.returncode}): {text_of(err)}")
        c0, t0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(spell)
        c1, t1 = cpu_seconds(proc.pid), time.monotonic()
        if proc.poll() is not None:
            raise SystemExit(f"{name}: the game ended while measured ({proc.returncode})")
        peak = peak_mb(proc.pid)
        if shots:
            subprocess.run(["import", "-display", display, "-window", "root",
                            os.path.join(shots, name + ".png")], check=False)
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        shutil.rmtree(data, ignore_errors=True)
    return 100 * (c1 - c0) / (t1 - t0), peak


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    p.add_argument("--display", default=":95")
    p.add_argument("--warmup", type=float, default=5)
    p.add_argument("--measure", type=float, default=10)
    p.add_argument("--runs", type=int, default=1)
    p.add_argument("--state", action="append", choices=STATES)
    p.add_argument("--shots", help="folder for a capture of the screen at the end of each state")
    p.add_argument("extra", nargs="*")
    o = p.parse_args()
    game = os.path.join(o.build, "cookgame")
    anchor = os.path.join(o.build, "sdl_anchor")
    for exe in (game, anchor):
        if not os.access(exe, os.X_OK):
            raise SystemExit(f"no {os.path.basename(exe)} at {exe}: build it first")
    states = o.state or ["menu", "panel", *RECIPES]

    xvfb = subprocess.Popen(["Xvfb", o.display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        if xvfb.poll() is not None:
            raise SystemExit(f"Xvfb could not start on {o.display} (is the display taken?)")
        cpu = {n: [] for n in ["anchor", *states]}
        peak = {n: [] for n in cpu}
        # Rounds, each starting with the anchor, so a busier spell of the machine weighs on
        # the anchor and the states it is compared with alike.
        for _ in range(o.runs):
            for name in cpu:
                c, m = measure(game, o.display, name, o.warmup, o.measure, o.extra, o.shots,
                               anchor if name == "anchor" else None)
                cpu[name].append(c)
                peak[name].append(m)
        print(f"{'state':12} {'cpu % of a core':>16} {'spread':>12} {'x anchor':>9} {'spread':>12} {'peak MB':>8} "
              f"{'spread':>12}")
        for name in cpu:
            ratio = [c / a if a > 0 else float("inf") for c, a in zip(cpu[name], cpu["anchor"])]
            spread = f"{min(cpu[name]):.1f}-{max(cpu[name]):.1f}" if o.runs > 1 else ""
            rspread = f"{min(ratio):.2f}-{max(ratio):.2f}" if o.runs > 1 else ""
            pspread = f"{min(peak[name]):.1f}-{max(peak[name]):.1f}" if o.runs > 1 else ""
            print(f"{name:12} {statistics.median(cpu[name]):16.1f} {spread:>12} {statistics.median(ratio):9.2f} "
                  f"{rspread:>12} {statistics.median(peak[name]):8.1f} {pspread:>12}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
