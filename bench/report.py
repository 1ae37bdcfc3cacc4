#!/usr/bin/env python3
"""Runs every benchmark case, the memory probe and the plain Python reader on one set
of generated inputs, and prints the table with the ratios (Markdown, so that it can be
pasted into bench/README.md as it stands).

    report.py --bin-dir build/bench/bin
"""
import argparse
import json
import os
import platform
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE_SIZES = (10, 1000, 10000)
# Distinct names cycled through in a lookup run (kQueriesHot, kQueriesSpread).
QUERY_SETS = ((256, "distinct"), (4096, "spread"))

# case: (unit of one item, goal of library/floor)
READ_WRITE = {
    "Attributes": ("line", 2.0),
    "Axis": ("axis", 1.5),
    "Writer": ("pair", 1.3),
}
PYTHON_GOAL = 5.0
LOOKUP_GOAL = 1.2
MEMORY_GOAL = 3.0


def say(text):
    print(text, file=sys.stderr, flush=True)


def run_bench(binary, data_dir, pattern, repetitions):
    """Median real time per item (ns) of every case that matches pattern."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        out_path = out.name
    try:
        done = subprocess.run(
            [binary, "--benchmark_filter=" + pattern,
             "--benchmark_repetitions=%d" % repetitions,
             "--benchmark_report_aggregates_only=true",
             "--benchmark_out=" + out_path, "--benchmark_out_format=json"],
            env=dict(os.environ, QORVRI_BENCH_DATA=data_dir),
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise SystemExit("%s failed:\n%s" % (binary, done.stderr))
        with open(out_path) as f:
            results = json.load(f)
    finally:
        os.unlink(out_path)
    figures = {}
    for b in results["benchmarks"]:
        if b.get("error_occurred"):
            raise SystemExit("%s failed: %s" % (b["name"], b.get("error_message")))
        if b.get("aggregate_name", "median") != "median":
            continue
        name = b.get("run_name", b["name"]).replace("/real_time", "")
        figures[name] = 1e9 / b["items_per_second"]
    return figures


def run_json(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, check=True, text=True)
    return json.loads(done.stdout)


def machine():
    model = platform.processor() or "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else float("nan")
    return "%s, nproc %d, %s, load average %.1f at the start" % (
        model, os.cpu_count() or 0, platform.system(), load)


def fmt_time(ns):
    if ns >= 1e6:
        return "%.1f ms" % (ns / 1e6)
    if ns >= 1e3:
        return "%.2f µs" % (ns / 1e3)
    return "%.1f ns" % ns


def verdict(ok):
    return "yes" if ok else "**no**"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--keep-data", action="store_true",
                        help="leave the generated inputs in place")
    args = parser.parse_args()
    binary = os.path.join(args.bin_dir, "qorvri_bench")

    print("Machine: " + machine())
    data_dir = tempfile.mkdtemp(prefix="qorvri-bench-")
    try:
        say("writing the inputs into " + data_dir)
        subprocess.run([os.path.join(args.bin_dir, "qorvri_bench_inputs"), data_dir], check=True)

        say("readers and writer (library and floors)")
        figures = run_bench(binary, data_dir, "^(Attributes|Axis|Writer)_", args.repetitions)
        for keys in TABLE_SIZES:
            say("lookups in a table of %d keys" % keys)
            figures.update(run_bench(binary, data_dir, "^Lookup_[a-z]+/%d/" % keys,
                                     args.repetitions))

        say("peak memory of reading the attributes file")
        memory = run_json([os.path.join(args.bin_dir, "qorvri_bench_memory"),
                           os.path.join(data_dir, "attributes.txt")])

        say("the plain Python reader")
        python = {}
        for kind, file in (("Attributes", "attributes.txt"), ("Axis", "axis.txt")):
            result = run_json([sys.executable, os.path.join(HERE, "plain_reader.py"),
                               kind.lower(), os.path.join(data_dir, file)])
            python[kind] = result["seconds"] * 1e9 / result["records"]
    finally:
        if args.keep_data:
            say("inputs kept in " + data_dir)
        else:
            shutil.rmtree(data_dir, ignore_errors=True)

    print()
    print("| case | library | floor | library/floor | goal | met | Python | Python/library |"
          " goal | met |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for case, (unit, goal) in READ_WRITE.items():
        lib = figures[case + "_library"]
        floor = figures[case + "_floor"]
        ratio = lib / floor
        row = "| %s, per %s | %s | %s | %.2fx | ≤ %.1fx | %s |" % (
            case, unit, fmt_time(lib), fmt_time(floor), ratio, goal, verdict(ratio <= goal))
        if case in python:
            speedup = python[case] / lib
            row += " %s | %.1fx | ≥ %.0fx | %s |" % (
                fmt_time(python[case]), speedup, PYTHON_GOAL, verdict(speedup >= PYTHON_GOAL))
        else:
            row += " – | – | – | – |"
        print(row)
    ref = figures["Attributes_cppstrings"]
    print("| reference: plain C++ std::string pairs, per line | %s | %s | %.2fx | | |"
          " %s | %.1fx | | |" % (fmt_time(ref), fmt_time(figures["Attributes_floor"]),
                                 ref / figures["Attributes_floor"], fmt_time(python["Attributes"]),
                                 python["Attributes"] / ref))
    print("| library against that reference | | | %.2fx | | | | | | |"
          % (figures["Attributes_library"] / ref))
    for distinct, label in QUERY_SETS:
        base = figures["Lookup_library/%d/%d" % (TABLE_SIZES[0], distinct)]
        for keys in TABLE_SIZES:
            lib = figures["Lookup_library/%d/%d" % (keys, distinct)]
            floor = figures["Lookup_floor/%d/%d" % (keys, distinct)]
            growth = lib / base
            print("| Lookup, %d keys, %d %s names, per call | %s | %s | %.2fx | – | – | – |"
                  " %.2fx of 10 keys | ≤ %.1fx | %s |" % (
                      keys, distinct, label, fmt_time(lib), fmt_time(floor), lib / floor,
                      growth, LOOKUP_GOAL, verdict(growth <= LOOKUP_GOAL)))

    text = memory["text_bytes"]
    peak = memory["peak_bytes"]
    retained = memory["retained_bytes"]
    print()
    print("| memory, reading %d pairs | MB | x strings returned | x their text | goal | met |"
          % memory["pairs"])
    print("|---|---|---|---|---|---|")
    print("| text of the names and values returned | %.1f | | 1.00x | | |" % (text / 1e6))
    print("| strings returned (heap the two lists keep) | %.1f | 1.00x | %.2fx | | |" % (
        retained / 1e6, retained / text))
    print("| peak of the read (growth of the max RSS) | %.1f | %.2fx | %.2fx | ≤ %.1fx | %s |" % (
        peak / 1e6, peak / retained, peak / text, MEMORY_GOAL,
        verdict(peak / retained <= MEMORY_GOAL)))

if __name__ == "__main__":
    main()
