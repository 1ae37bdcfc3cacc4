#!/usr/bin/env python3
"""Runs every benchmark case (one process per case and round, pinned to one core), the load and
memory probes and the plain Python reader on one set of generated inputs, and prints
the tables with the ratios (Markdown, so that they can be pasted into bench/README.md
as they stand).

    report.py --bin-dir build/bench/bin [--repetitions 5] [--cpu N] [--instructions]
              [--no-paths] [--keep-data]
"""
import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE_SIZES = (10, 1000, 10000)
LOAD_SIZES = (10, 1000, 10000, 100000)
# Distinct names cycled through in a lookup run (kQueriesHot, kQueriesSpread).
QUERY_SETS = ((256, "distinct"), (4096, "spread"))
LONG_PATH_SLASHES = 40000

GOALS = {
    "Attributes": 1.05,  # library / same-work floor
    "Axis": 1.0,
    "Writer": 1.05,
}
PYTHON_GOALS = {"Attributes": 3.0, "Axis": 10.0}
LOOKUP_RATIO_GOAL = 3.0  # library / hash floor at 10 keys
LOOKUP_GROWTH_SLACK_NS = 10.0  # library growth 10 -> 10,000 keys <= floor growth + this
LOAD_GOAL_NS = 1000.0  # per key
MEMORY_GOAL = 1.3  # peak / heap the returned lists keep
PICTURE_AXES = (1000, 16000, 200000)
PICTURE_GOAL = 3.0  # read and picture / read alone (qorvri axis --svg)


def say(text):
    print(text, file=sys.stderr, flush=True)


def run_case(binary, data_dir, name):
    """Real time per item (ns) of one case, in a process of its own."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        out_path = out.name
    try:
        done = subprocess.run(
            [binary, "--benchmark_filter=^%s(/|$)" % name,
             "--benchmark_out=" + out_path, "--benchmark_out_format=json"],
            env=dict(os.environ, QORVRI_BENCH_DATA=data_dir),
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise SystemExit("%s failed:\n%s" % (binary, done.stderr))
        with open(out_path) as f:
            results = json.load(f)
    finally:
        os.unlink(out_path)
    for b in results["benchmarks"]:
        if b.get("error_occurred"):
            raise SystemExit("%s failed: %s" % (b["name"], b.get("error_message")))
        return 1e9 / b["items_per_second"]
    raise SystemExit("no figure for " + name)


def instructions(binary, data_dir, name):
    """Instructions of one iteration of a case (callgrind), less those of the process
    around it: repeatable whatever the load of the machine."""
    def collected(pattern):
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", binary,
             "--benchmark_filter=" + pattern, "--benchmark_min_time=0.000001"],
            env=dict(os.environ, QORVRI_BENCH_DATA=data_dir),
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
        for line in done.stderr.splitlines():
            if "Collected :" in line:
                return int(line.split(":")[1].strip().replace(",", ""))
        raise SystemExit("no instruction count for " + pattern)
    return collected("^%s(/|$)" % name) - collected("^no such case$")


def run_json(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, check=True, text=True)
    return json.loads(done.stdout)


def pin(cpu):
    """Pins this process, and so every process it starts, to one core."""
    if not hasattr(os, "sched_setaffinity"):
        return "not pinned"
    allowed = sorted(os.sched_getaffinity(0))
    chosen = cpu if cpu is not None else allowed[-1]
    os.sched_setaffinity(0, {chosen})
    return "pinned to core %d" % chosen


def load_average():
    return "%.2f %.2f %.2f" % os.getloadavg() if hasattr(os, "getloadavg") else "unknown"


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
    return "%s, nproc %d, %s %s" % (model, os.cpu_count() or 0, platform.system(),
                                     platform.release())


def fmt_time(ns):
    if ns >= 1e6:
        return "%.1f ms" % (ns / 1e6)
    if ns >= 1e3:
        return "%.2f µs" % (ns / 1e3)
    return "%.1f ns" % ns


def verdict(ok):
    return "yes" if ok else "**no**"


def cases():
    names = ["Attributes_library", "Attributes_samework", "Attributes_nocopies",
             "Attributes_bare", "Attributes_cppstrings",
             "Axis_library", "Axis_samework", "Axis_bare",
             "Writer_library", "Writer_samework", "Writer_bare"]
    for variant in (0, 1):
        names += ["Path_library/%d" % variant, "Path_floor/%d" % variant]
    for keys in TABLE_SIZES:
        for distinct, _ in QUERY_SETS:
            names += ["Lookup_library/%d/%d" % (keys, distinct),
                      "Lookup_floor/%d/%d" % (keys, distinct)]
    return names


class Ratios:
    """Median over the rounds of the ratio of two cases within a round."""

    def __init__(self, samples):
        self._samples = samples

    def __call__(self, a, b):
        return statistics.median(x / y for x, y in zip(self._samples[a], self._samples[b]))


INSTRUCTION_CASES = ("Attributes_library", "Attributes_samework", "Attributes_nocopies",
                     "Axis_library", "Axis_samework", "Writer_library", "Writer_samework")


def print_instructions(counts):
    print("| instructions (callgrind), one read | library | same-work floor | library/floor |")
    print("|---|---|---|---|")
    for case, floor in (("Attributes", "Attributes_samework"), ("Axis", "Axis_samework"),
                        ("Writer", "Writer_samework")):
        lib = counts[case + "_library"]
        print("| %s | %.1f M | %.1f M | %.2fx |" % (case, lib / 1e6, counts[floor] / 1e6,
                                                   lib / counts[floor]))
    print("| attributes floor without the line copies | | %.1f M | %.2fx |" % (
        counts["Attributes_nocopies"] / 1e6,
        counts["Attributes_library"] / counts["Attributes_nocopies"]))


def print_readers(t, ratio, python):
    print("| case | library | same-work floor | library/floor | goal | met |"
          " bare C floor | library/bare | Python | Python/library | goal | met |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    rows = (("Attributes", "line", "Attributes_samework", "Attributes_bare"),
            ("Axis", "axis", "Axis_samework", "Axis_bare"),
            ("Writer", "pair", "Writer_samework", "Writer_bare"))
    for case, unit, floor_name, bare_name in rows:
        lib = t[case + "_library"]
        floor = t[floor_name]
        r = ratio(case + "_library", floor_name)
        row = "| %s, per %s | %s | %s | %.2fx | ≤ %.2fx | %s |" % (
            case, unit, fmt_time(lib), fmt_time(floor), r, GOALS[case],
            verdict(r <= GOALS[case]))
        if bare_name:
            row += " %s | %.2fx |" % (fmt_time(t[bare_name]), ratio(case + "_library", bare_name))
        else:
            row += " – | – |"
        if case in python:
            speedup = python[case] / lib
            row += " %s | %.1fx | ≥ %.0fx | %s |" % (
                fmt_time(python[case]), speedup, PYTHON_GOALS[case],
                verdict(speedup >= PYTHON_GOALS[case]))
        else:
            row += " – | – | – | – |"
        print(row)
    nocopies = t["Attributes_nocopies"]
    print("| attributes floor without the line copies, per line | | %s | %.2fx | | |"
          " | | | | | |" % (fmt_time(nocopies), ratio("Attributes_library", "Attributes_nocopies")))
    print("| what the contract's line copies cost, per line | | %s | | | | | | | | | |"
          % fmt_time(t["Attributes_samework"] - nocopies))
    ref = t["Attributes_cppstrings"]
    print("| reference: plain C++ std::string pairs, per line | %s | | | | | %s | %.2fx |"
          " %s | %.1fx | | |" % (fmt_time(ref), fmt_time(t["Attributes_bare"]),
                                 ratio("Attributes_cppstrings", "Attributes_bare"),
                                 fmt_time(python["Attributes"]),
                                 python["Attributes"] / ref))
    for variant, label in ((0, "ASCII"), (1, "not ASCII")):
        if "Path_library/%d" % variant not in t:
            continue
        lib = t["Path_library/%d" % variant]
        floor = t["Path_floor/%d" % variant]
        print("| CheckAndChangeDirDel, %d slashes, %s, per path | %s | %s | %.2fx | | |"
              " | | | | | |" % (LONG_PATH_SLASHES, label, fmt_time(lib), fmt_time(floor),
                                ratio("Path_library/%d" % variant, "Path_floor/%d" % variant)))


def print_lookups(t, ratio):
    print("| lookup, per call | keys | library | hash floor | library/floor | goal | met |")
    print("|---|---|---|---|---|---|---|")
    for distinct, label in QUERY_SETS:
        for keys in TABLE_SIZES:
            lib = t["Lookup_library/%d/%d" % (keys, distinct)]
            floor = t["Lookup_floor/%d/%d" % (keys, distinct)]
            r = ratio("Lookup_library/%d/%d" % (keys, distinct),
                      "Lookup_floor/%d/%d" % (keys, distinct))
            goal = "≤ %.0fx" % LOOKUP_RATIO_GOAL if keys == TABLE_SIZES[0] else ""
            met = verdict(r <= LOOKUP_RATIO_GOAL) if keys == TABLE_SIZES[0] else ""
            print("| %d %s names | %d | %s | %s | %.2fx | %s | %s |" % (
                distinct, label, keys, fmt_time(lib), fmt_time(floor), r, goal, met))
    print()
    print("| growth from %d to %d keys | library | hash floor | goal | met |"
          % (TABLE_SIZES[0], TABLE_SIZES[-1]))
    print("|---|---|---|---|---|")
    for distinct, label in QUERY_SETS:
        grow = {}
        for side in ("library", "floor"):
            small = t["Lookup_%s/%d/%d" % (side, TABLE_SIZES[0], distinct)]
            large = t["Lookup_%s/%d/%d" % (side, TABLE_SIZES[-1], distinct)]
            grow[side] = (large - small, large / small)
        ok = grow["library"][0] <= grow["floor"][0] + LOOKUP_GROWTH_SLACK_NS
        print("| %d %s names | %+.1f ns (%.2fx) | %+.1f ns (%.2fx) | ≤ floor %+.0f ns | %s |" % (
            distinct, label, grow["library"][0], grow["library"][1], grow["floor"][0],
            grow["floor"][1], LOOKUP_GROWTH_SLACK_NS, verdict(ok)))


def print_loads(loads):
    print("| table load (first lookup) | keys | time | per key | goal | met |")
    print("|---|---|---|---|---|---|")
    for keys in LOAD_SIZES:
        ns = loads[keys] * 1e9
        print("| correspondence-%d.txt | %d | %s | %s | ≤ %s | %s |" % (
            keys, keys, fmt_time(ns), fmt_time(ns / keys), fmt_time(LOAD_GOAL_NS),
            verdict(ns / keys <= LOAD_GOAL_NS)))


def print_memory(memory):
    text = memory["text_bytes"]
    peak = memory["peak_bytes"]
    retained = memory["retained_bytes"]
    print("| memory, reading %d pairs | MB | x strings returned | x their text | goal | met |"
          % memory["pairs"])
    print("|---|---|---|---|---|---|")
    print("| text of the names and values returned | %.1f | | 1.00x | | |" % (text / 1e6))
    print("| strings returned (heap the two lists keep) | %.1f | 1.00x | %.2fx | | |" % (
        retained / 1e6, retained / text))
    print("| peak of the read (growth of the max RSS) | %.1f | %.2fx | %.2fx | ≤ %.1fx | %s |" % (
        peak / 1e6, peak / retained, peak / text, MEMORY_GOAL,
        verdict(peak / retained <= MEMORY_GOAL)))


def picture_cases():
    return ["Picture_%s/%d" % (kind, axes) for axes in PICTURE_AXES for kind in ("read", "draw")]


def print_picture(samples):
    """The axis picture beside the read it is drawn from, from qorvri_bench_picture."""
    print("| axis picture (qorvri axis --svg) | read alone, per axis | read and picture, per axis"
          " | picture/read | goal | met | axes drawn per second |")
    print("|---|---|---|---|---|---|---|")
    for axes in PICTURE_AXES:
        read, draw = samples["Picture_read/%d" % axes], samples["Picture_draw/%d" % axes]
        ratio = statistics.median(d / r for d, r in zip(draw, read))
        print("| %d axes | %s | %s | %.2fx | ≤ %.1fx | %s | %.0f |" % (
            axes, fmt_time(statistics.median(read)), fmt_time(statistics.median(draw)), ratio,
            PICTURE_GOAL, verdict(ratio <= PICTURE_GOAL), 1e9 / statistics.median(draw)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--cpu", type=int, help="core to pin to (default: the last allowed)")
    parser.add_argument("--instructions", action="store_true",
                        help="also count the instructions of the readers and the writer"
                             " with valgrind (slow, but the same under any load)")
    parser.add_argument("--no-paths", action="store_true",
                        help="leave out the CheckAndChangeDirDel cases (for a library"
                             " whose CheckAndChangeDirDel takes minutes on a long path)")
    parser.add_argument("--keep-data", action="store_true",
                        help="leave the generated inputs in place")
    args = parser.parse_args()
    binary = os.path.join(args.bin_dir, "qorvri_bench")

    pinned = pin(args.cpu)
    load_start = load_average()
    data_dir = tempfile.mkdtemp(prefix="qorvri-bench-")
    try:
        say("writing the inputs into " + data_dir)
        subprocess.run([os.path.join(args.bin_dir, "qorvri_bench_inputs"), data_dir], check=True)

        # Rounds of every case, one process each, so that each case's runs are spread
        # over the same stretch of time as its floor's and a change of the load moves
        # both; a ratio is the median of the ratios within each round.
        samples = {name: [] for name in cases()
                   if not (args.no_paths and name.startswith("Path_"))}
        picture = {name: [] for name in picture_cases()}
        for round_number in range(args.repetitions):
            say("round %d of %d" % (round_number + 1, args.repetitions))
            for name in samples:
                samples[name].append(run_case(binary, data_dir, name))
            for name in picture:
                picture[name].append(
                    run_case(os.path.join(args.bin_dir, "qorvri_bench_picture"), data_dir, name))
        t = {name: statistics.median(values) for name, values in samples.items()}
        ratios = Ratios(samples)

        counts = {}
        if args.instructions:
            for name in INSTRUCTION_CASES:
                say("instructions: " + name)
                counts[name] = instructions(binary, data_dir, name)

        say("table loads")
        loads = {}
        for keys in LOAD_SIZES:
            path = os.path.join(data_dir, "correspondence-%d.txt" % keys)
            loads[keys] = statistics.median(
                run_json([os.path.join(args.bin_dir, "qorvri_bench_load"), path])["load_seconds"]
                for _ in range(args.repetitions))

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
    load_end = load_average()

    print("Machine: %s; %s; one process per case and round, median of %d rounds." % (
        machine(), pinned, args.repetitions))
    print("Load average (1, 5, 15 min): %s at the start, %s at the end." % (load_start, load_end))
    print()
    print_readers(t, ratios, python)
    print()
    if counts:
        print_instructions(counts)
        print()
    print_lookups(t, ratios)
    print()
    print_loads(loads)
    print()
    print_memory(memory)
    print()
    print_picture(picture)


if __name__ == "__main__":
    main()
