#!/usr/bin/env python3
"""Store speed: actions.json loaded and saved by the project's own stores and by
Python's json module, side by side in one run, with each step's peak memory;
and the cold start of the application with a large data folder against an
empty one.

    bench/store_bench.py --build build/release [--sizes 1000 10000 100000]

Each step runs in a process of its own, so its peak memory (ru_maxrss) is its
own. The project's and Python's runs take turns, and each figure is the best of
its runs: on a shared machine the other load only ever adds time. Saving is one change: the whole file rewritten and synced to disk (QSaveFile
syncs before it renames; the Python side calls fsync before its rename).

The start runs the application in its screenshot mode, with an empty data
folder and with a large one in turns, and times two moments: the window's
picture written (the first window, built and drawn) and the process's end.
`--sizes` with no sizes measures only the start.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

PYTHON_LOAD = r"""
import json, sys, time
start = time.perf_counter()
with open(sys.argv[1], encoding="utf-8") as f:
    actions = json.load(f)
print((time.perf_counter() - start) * 1000)
"""

PYTHON_SAVE = r"""
import json, os, sys, time
path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    actions = json.load(f)
start = time.perf_counter()
actions[0]["notes"] += " Edited."
text = json.dumps(actions, sort_keys=True, indent=2, separators=(",", " : "), ensure_ascii=False)
temporary = path + ".python"
with open(temporary, "w", encoding="utf-8") as f:
    f.write(text)
    f.flush()
    os.fsync(f.fileno())
os.replace(temporary, path)
print((time.perf_counter() - start) * 1000)
"""


def measure(command, env=None):
    """Runs a step; its printed milliseconds and its peak memory in MiB."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, env=env)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}")
    return float(output), usage.ru_maxrss / 1024


def best_of(runs, *commands):
    """Runs the commands in turns; for each, its best time and its largest peak memory."""
    results = [[] for _ in commands]
    for _ in range(runs):
        for index, command in enumerate(commands):
            results[index].append(measure(command))
    return [(min(r[0] for r in result), max(r[1] for r in result)) for result in results]


PNG_END = bytes.fromhex("0000000049454e44ae426082")  # the IEND chunk that closes every PNG


def picture_written(picture):
    try:
        with open(picture, "rb") as f:
            f.seek(-len(PNG_END), os.SEEK_END)
            return f.read() == PNG_END
    except OSError:
        return False


def start_times(app, picture, env):
    """One start in screenshot mode: milliseconds until the window's picture is
    written (the first window, built and drawn), and until the process ends
    (the stores freed as well)."""
    if os.path.exists(picture):
        os.remove(picture)
    start = time.perf_counter()
    process = subprocess.Popen([app, "--screenshot", picture], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    shown = None
    while process.poll() is None:
        if shown is None and picture_written(picture):
            shown = (time.perf_counter() - start) * 1000
        time.sleep(0.0005)
    ended = (time.perf_counter() - start) * 1000
    if process.returncode != 0 or not picture_written(picture):
        sys.exit(f"failed: {app} --screenshot")
    return shown if shown is not None else ended, ended




def home_environment(home):
    env = dict(os.environ)
    for name, folder in (("XDG_DATA_HOME", "data"), ("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                         ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(home, folder)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    env["HOME"] = home
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--sizes", type=int, nargs="*", default=[1000, 10000, 100000])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--start-actions", type=int, default=10000)
    arguments = parser.parse_args()
    tool = os.path.join(arguments.build, "bench", "bench_store_files")
    app = os.path.join(arguments.build, "app", "application", "quillstar")

    print("| actions | file | load: project | load: Python | × | save: project | save: Python | × "
          "| peak load: project | peak load: Python |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    per_megabyte = {}
    with tempfile.TemporaryDirectory() as folder:
        for size in arguments.sizes:
            subprocess.run([tool, "generate", folder, str(size)], check=True)
            file = os.path.join(folder, "actions.json")
            megabytes = os.path.getsize(file) / 1e6
            runs = arguments.runs if size < 100000 else max(3, arguments.runs // 2)
            (load, load_memory), (python_load, python_load_memory) = best_of(
                runs, [tool, "load", file], [sys.executable, "-c", PYTHON_LOAD, file])
            (save, _), (python_save, _) = best_of(runs, [tool, "save", file], [sys.executable, "-c", PYTHON_SAVE, file])
            per_megabyte[size] = (load / megabytes, save / megabytes)
            print(f"| {size:,} | {megabytes:.1f} MB | {load:.0f} ms ({megabytes / load * 1000:.0f} MB/s) "
                  f"| {python_load:.0f} ms | {python_load / load:.2f} "
                  f"| {save:.0f} ms ({megabytes / save * 1000:.0f} MB/s) | {python_save:.0f} ms | {python_save / save:.2f} "
                  f"| {load_memory:.0f} MiB | {python_load_memory:.0f} MiB |")
            os.remove(file)
    if len(per_megabyte) > 1:
        smallest, largest = min(per_megabyte), max(per_megabyte)
        print(f"\nCost per MB at {largest:,} against {smallest:,}: load "
              f"{per_megabyte[largest][0] / per_megabyte[smallest][0]:.2f}×, save "
              f"{per_megabyte[largest][1] / per_megabyte[smallest][1]:.2f}×")

    if os.path.exists(app):
        with tempfile.TemporaryDirectory() as empty, tempfile.TemporaryDirectory() as full:
            empty_env = home_environment(empty)
            full_env = home_environment(full)
            subprocess.run([tool, "generate", os.path.join(full_env["XDG_DATA_HOME"], "Quillstar"),
                            str(arguments.start_actions)], check=True)
            picture = os.path.join(empty, "window.png")
            # The two starts take turns, so a change in the machine's load
            # falls on both.
            empty_times, full_times = [], []
            for _ in range(arguments.runs):
                empty_times.append(start_times(app, picture, empty_env))
                full_times.append(start_times(app, picture, full_env))
            (empty_shown, empty_ended), (full_shown, full_ended) = (
                (min(t[0] for t in times), min(t[1] for t in times)) for times in (empty_times, full_times))
            print(f"\nStart to the first window (its picture written): empty data folder {empty_shown:.0f} ms, "
                  f"200 products and {arguments.start_actions:,} actions {full_shown:.0f} ms "
                  f"({full_shown / empty_shown:.2f}×)")
            print(f"Start to the process's end (the stores freed too): empty {empty_ended:.0f} ms, "
                  f"full {full_ended:.0f} ms ({full_ended / empty_ended:.2f}×)")


if __name__ == "__main__":
    main()
