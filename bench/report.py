#!/usr/bin/env python3
"""Runs every benchmark case, every floor, the table load probes and the plain Python
reader in the same rounds (one process per case and round, pinned to one core), then
the memory probes, and prints the tables with the ratios (Markdown, so that they can be
pasted into bench/README.md as they stand). With --instructions it also counts the
instructions (callgrind) of the readers, the writer, the lookups and the loads.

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
TABLE_SIZES = (10, 1000, 10000, 1000000)
LOOKUP_GOAL_SIZES = (10, 10000, 1000000)
GROWTH = (10, 10000)
LOAD_SIZES = (1000, 10000, 100000, 1000000)  # and 0, the first call's fixed cost
# Distinct names cycled through in a lookup run (kQueriesHot, kQueriesSpread).
QUERY_SETS = ((256, "distinct"), (4096, "spread"))
LONG_PATH_SLASHES = 40000
LOOKUP_CALLS = 100000  # lookups counted under callgrind
TUNABLES = "glibc.malloc.mxfast=0:glibc.malloc.tcache_count=0"

READER_GOAL = 1.0  # library / same-work floor
LOOKUP_GOAL = 1.05  # library / floor making the same host calls
LOAD_GOAL = 0.6  # library per key / floor per key
MEMORY_GOAL = 1.02  # library peak / floor peak
PICTURE_AXES = (1000, 16000, 200000)
PICTURE_GOAL = 3.0  # read and picture / read alone (qorvri axis --svg)


class Failed(Exception):
    pass


def say(text):
    print(text, file=sys.stderr, flush=True)


def run(command, env=None):
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True)
    if done.returncode != 0:
        raise Failed("%s failed (exit %d):\n%s" % (" ".join(command), done.returncode,
                                                    done.stderr))
    return done


def run_case(binary, data_dir, name):
    """Real time per item (ns) of one benchmark case, in a process of its own."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        out_path = out.name
    try:
        run([binary, "--benchmark_filter=^%s(/real_time)?$" % name, "--benchmark_out=" + out_path,
             "--benchmark_out_format=json"], env=dict(os.environ, QORVRI_BENCH_DATA=data_dir))
        with open(out_path) as f:
            results = json.load(f)
    finally:
        os.unlink(out_path)
    for b in results["benchmarks"]:
        if b.get("error_occurred"):
            raise Failed("%s failed: %s" % (b["name"], b.get("error_message")))
        return 1e9 / b["items_per_second"]
    raise Failed("no figure for " + name)


def run_json(command, env=None):
    return json.loads(run(command, env=env).stdout)


def callgrind(command, env=None, toggle=None):
    """Instructions callgrind counted for a command (only inside toggle, if given)."""
    options = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
    if toggle:
        options.append("--toggle-collect=" + toggle)
    done = run(options + command, env=env)
    for line in done.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[1].strip().replace(",", ""))
    raise Failed("no instruction count for " + " ".join(command))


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
    return "%s, nproc %d, %s %s, Python %s" % (model, os.cpu_count() or 0, platform.system(),
                                               platform.release(), platform.python_version())


def fmt_time(ns):
    if ns >= 1e6:
        return "%.1f ms" % (ns / 1e6)
    if ns >= 1e3:
        return "%.2f µs" % (ns / 1e3)
    return "%.1f ns" % ns


def verdict(ok):
    return "yes" if ok else "**no**"


def bench_cases(no_paths):
    names = ["Attributes_library", "Attributes_samework", "Attributes_nocopies",
             "Attributes_bare", "Attributes_cppstrings",
             "Axis_library", "Axis_samework", "Axis_fscanf",
             "Writer_library", "Writer_samework", "Writer_fprintf"]
    if not no_paths:
        for variant in (0, 1):
            names += ["Path_library/%d" % variant, "Path_floor/%d" % variant]
    for keys in TABLE_SIZES:
        for distinct, _ in QUERY_SETS:
            for side in ("library", "floor", "rawfloor"):
                names.append("Lookup_%s/%d/%d" % (side, keys, distinct))
    return names


class Rounds:
    """Samples of every case, one a round; medians and within-round ratios."""

    def __init__(self):
        self.samples = {}

    def add(self, name, value):
        self.samples.setdefault(name, []).append(value)

    def __getitem__(self, name):
        return statistics.median(self.samples[name])

    def __contains__(self, name):
        return name in self.samples

    def ratio(self, a, b):
        """Median over the rounds of a / b within a round."""
        return statistics.median(x / y for x, y in zip(self.samples[a], self.samples[b]))

    def per_key(self, side, keys):
        """Median over the rounds of (load of keys - load of none) / keys, in ns."""
        return statistics.median((n - z) * 1e9 / keys for n, z in zip(
            self.samples["load_%s/%d" % (side, keys)], self.samples["load_%s/0" % side]))

    def per_key_ratio(self, keys):
        return statistics.median(
            (ln - lz) / (fn - fz) for ln, lz, fn, fz in zip(
                self.samples["load_library/%d" % keys], self.samples["load_library/0"],
                self.samples["load_floor/%d" % keys], self.samples["load_floor/0"]))


def picture_cases():
    return ["Picture_%s/%d" % (kind, axes) for axes in PICTURE_AXES for kind in ("read", "draw")]


def one_round(t, binary, bin_dir, data_dir, names):
    for name in names:
        t.add(name, run_case(binary, data_dir, name))
    picture = os.path.join(bin_dir, "qorvri_bench_picture")
    for name in picture_cases():
        t.add(name, run_case(picture, data_dir, name))
    probe = os.path.join(bin_dir, "qorvri_bench_load")
    for side in ("library", "floor"):
        for keys in (0,) + LOAD_SIZES:
            path = os.path.join(data_dir, "correspondence-%d.txt" % keys)
            t.add("load_%s/%d" % (side, keys),
                  run_json([probe, "load", side, path])["load_seconds"])
    for kind, file in (("Attributes", "attributes.txt"), ("Axis", "axis.txt")):
        result = run_json([sys.executable, os.path.join(HERE, "plain_reader.py"), kind.lower(),
                           os.path.join(data_dir, file), "--repeat", "1"])
        t.add("Python_" + kind, result["seconds"] * 1e9 / result["records"])


READER_INSTRUCTIONS = ("Attributes_library", "Attributes_samework", "Attributes_nocopies",
                       "Axis_library", "Axis_samework", "Writer_library", "Writer_samework")


def count_instructions(binary, bin_dir, data_dir):
    counts = {}
    env = dict(os.environ, QORVRI_BENCH_DATA=data_dir)

    def one_read(name):
        # One iteration of the case, less the process around it.
        return callgrind([binary, "--benchmark_filter=^%s(/real_time)?$" % name,
                          "--benchmark_min_time=0.000001"], env=env)

    base = one_read("no such case")
    for name in READER_INSTRUCTIONS:
        say("instructions: " + name)
        counts[name] = one_read(name) - base
    probe = os.path.join(bin_dir, "qorvri_bench_load")
    for side in ("library", "floor"):
        for keys in TABLE_SIZES:
            for distinct, _ in QUERY_SETS:
                say("instructions: lookups, %s, %d keys, %d names" % (side, keys, distinct))
                path = os.path.join(data_dir, "correspondence-%d.txt" % keys)
                counts["lookup_%s/%d/%d" % (side, keys, distinct)] = callgrind(
                    [probe, "lookups", side, path, str(keys), str(distinct), str(LOOKUP_CALLS)],
                    toggle="qorvri_bench_lookups") / LOOKUP_CALLS
        for keys in (0,) + LOAD_SIZES:
            say("instructions: load, %s, %d keys" % (side, keys))
            path = os.path.join(data_dir, "correspondence-%d.txt" % keys)
            counts["load_%s/%d" % (side, keys)] = callgrind(
                [probe, "load", side, path], toggle="qorvri_bench_first_call")
    return counts


def print_readers(t, counts):
    print("| case | library | same-work floor | library/floor | goal | met |"
          " Python | Python/library | goal | met |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for case, unit in (("Attributes", "line"), ("Axis", "axis"), ("Writer", "pair")):
        lib, floor = case + "_library", case + "_samework"
        r = t.ratio(lib, floor)
        row = "| %s, per %s | %s | %s | %.3fx | ≤ %.2fx | %s |" % (
            case, unit, fmt_time(t[lib]), fmt_time(t[floor]), r, READER_GOAL,
            verdict(r <= READER_GOAL))
        if "Python_" + case in t:
            speedup = t.ratio("Python_" + case, lib)
            row += " %s | %.2fx | > 1x | %s |" % (fmt_time(t["Python_" + case]), speedup,
                                                  verdict(speedup > 1.0))
        else:
            row += " – | – | – | – |"
        print(row)
    print()
    print("| extra row: what it is | time | library/it |")
    print("|---|---|---|")
    extras = (
        ("attributes: the same two host lists built straight from the block, without the"
         " contract's line copies, per line", "Attributes_nocopies", "Attributes_library"),
        ("attributes: `fgets` + `strrchr`, keeps nothing (the C library alone), per line",
         "Attributes_bare", "Attributes_library"),
        ("attributes: plain C++, `std::string` pairs in `std::vector` (reference), per line",
         "Attributes_cppstrings", "Attributes_library"),
        ("axis: `fgets` + `fscanf(\"%31s\")` + `strtod`, keeps nothing (stdio reference,"
         " not a floor), per axis", "Axis_fscanf", "Axis_library"),
        ("writer: `fprintf` of `std::string` pairs, each line flushed (the C library"
         " alone), per pair", "Writer_fprintf", "Writer_library"),
    )
    for label, name, lib in extras:
        print("| %s | %s | %.2fx |" % (label, fmt_time(t[name]), t.ratio(lib, name)))
    print("| attributes: what the contract's line copies cost, per line | %s | |"
          % fmt_time(t["Attributes_samework"] - t["Attributes_nocopies"]))
    if "Path_library/0" in t:
        print()
        print("| `CheckAndChangeDirDel`, %d slashes, per path | library |"
              " floor: one pass over the narrow form, assigned back once | library/floor |"
              % LONG_PATH_SLASHES)
        print("|---|---|---|---|")
        for variant, label in ((0, "ASCII"), (1, "not ASCII")):
            lib, floor = "Path_library/%d" % variant, "Path_floor/%d" % variant
            print("| %s | %s | %s | %.2fx |" % (label, fmt_time(t[lib]), fmt_time(t[floor]),
                                               t.ratio(lib, floor)))
    if counts:
        print()
        print("| instructions (callgrind), one read | library | same-work floor |"
              " library/floor | goal | met |")
        print("|---|---|---|---|---|---|")
        for case in ("Attributes", "Axis", "Writer"):
            lib, floor = counts[case + "_library"], counts[case + "_samework"]
            print("| %s | %.1f M | %.1f M | %.3fx | ≤ %.2fx | %s |" % (
                case, lib / 1e6, floor / 1e6, lib / floor, READER_GOAL,
                verdict(lib <= READER_GOAL * floor)))
        print("| attributes floor without the line copies | | %.1f M | %.3fx | | |" % (
            counts["Attributes_nocopies"] / 1e6,
            counts["Attributes_library"] / counts["Attributes_nocopies"]))


def print_lookups(t, counts):
    print("| lookup, per call | keys | library | floor, same host calls | library/floor |"
          " goal | met (time) | instructions: library | floor | library/floor | met |"
          " plain `char` floor, no host calls |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for distinct, label in QUERY_SETS:
        for keys in TABLE_SIZES:
            lib = "Lookup_library/%d/%d" % (keys, distinct)
            floor = "Lookup_floor/%d/%d" % (keys, distinct)
            r = t.ratio(lib, floor)
            goal = keys in LOOKUP_GOAL_SIZES
            row = "| %d %s names | %d | %s | %s | %.3fx | %s | %s |" % (
                distinct, label, keys, fmt_time(t[lib]), fmt_time(t[floor]), r,
                "≤ %.2fx" % LOOKUP_GOAL if goal else "", verdict(r <= LOOKUP_GOAL) if goal else "")
            key = "lookup_%%s/%d/%d" % (keys, distinct)
            if counts and key % "library" in counts:
                il, ifl = counts[key % "library"], counts[key % "floor"]
                row += " %.0f | %.0f | %.3fx | %s |" % (
                    il, ifl, il / ifl, verdict(il <= LOOKUP_GOAL * ifl) if goal else "")
            else:
                row += " | | | |"
            row += " %s |" % fmt_time(t["Lookup_rawfloor/%d/%d" % (keys, distinct)])
            print(row)
    print()
    small, large = GROWTH
    print("| growth from %d to %d keys | library | floor, same host calls | goal | met (time) |"
          " instructions: library | floor | met |" % (small, large))
    print("|---|---|---|---|---|---|---|---|")
    for distinct, label in QUERY_SETS:
        grow = {side: t["Lookup_%s/%d/%d" % (side, large, distinct)] -
                t["Lookup_%s/%d/%d" % (side, small, distinct)] for side in ("library", "floor")}
        row = "| %d %s names | %+.1f ns | %+.1f ns | ≤ the floor's | %s |" % (
            distinct, label, grow["library"], grow["floor"],
            verdict(grow["library"] <= grow["floor"]))
        if counts:
            ig = {side: counts["lookup_%s/%d/%d" % (side, large, distinct)] -
                  counts["lookup_%s/%d/%d" % (side, small, distinct)]
                  for side in ("library", "floor")}
            row += " %+.0f | %+.0f | %s |" % (ig["library"], ig["floor"],
                                             verdict(ig["library"] <= ig["floor"]))
        else:
            row += " | | |"
        print(row)


def print_loads(t, counts):
    print("| table load (first lookup) | keys | library | floor, same host calls |"
          " library per key | floor per key | library/floor per key | goal | met (time) |"
          " instructions a key: library | floor | library/floor | met |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    row = "| first call's fixed cost (empty file) | 0 | %s | %s | | | | | |" % (
        fmt_time(t["load_library/0"] * 1e9), fmt_time(t["load_floor/0"] * 1e9))
    if counts:
        row += " %.0f in all | %.0f in all | | |" % (counts["load_library/0"],
                                                    counts["load_floor/0"])
    else:
        row += " | | | |"
    print(row)
    for keys in LOAD_SIZES:
        r = t.per_key_ratio(keys)
        row = "| correspondence-%d.txt | %d | %s | %s | %s | %s | %.3fx | ≤ %.1fx | %s |" % (
            keys, keys, fmt_time(t["load_library/%d" % keys] * 1e9),
            fmt_time(t["load_floor/%d" % keys] * 1e9), fmt_time(t.per_key("library", keys)),
            fmt_time(t.per_key("floor", keys)), r, LOAD_GOAL, verdict(r <= LOAD_GOAL))
        if counts:
            il = (counts["load_library/%d" % keys] - counts["load_library/0"]) / keys
            ifl = (counts["load_floor/%d" % keys] - counts["load_floor/0"]) / keys
            row += " %.0f | %.0f | %.3fx | %s |" % (il, ifl, il / ifl,
                                                   verdict(il <= LOAD_GOAL * ifl))
        else:
            row += " | | | |"
        print(row)


def print_picture(t):
    """The axis picture beside the read it is drawn from, from qorvri_bench_picture."""
    print("| axis picture (qorvri axis --svg) | read alone, per axis | read and picture, per axis"
          " | picture/read | goal | met | axes drawn per second |")
    print("|---|---|---|---|---|---|---|")
    for axes in PICTURE_AXES:
        read, draw = "Picture_read/%d" % axes, "Picture_draw/%d" % axes
        ratio = t.ratio(draw, read)
        print("| %d axes | %s | %s | %.3fx | ≤ %.1fx | %s | %.0f |" % (
            axes, fmt_time(t[read]), fmt_time(t[draw]), ratio, PICTURE_GOAL,
            verdict(ratio <= PICTURE_GOAL), 1e9 / t[draw]))


def print_memory(memory):
    lib, floor = memory["library"], memory["floor"]
    print("| memory, reading %d pairs | library | same-work floor | library/floor | goal | met |"
          % lib["pairs"])
    print("|---|---|---|---|---|---|")
    print("| text of the names and values returned | %.1f MB | %.1f MB | | | |" % (
        lib["text_bytes"] / 1e6, floor["text_bytes"] / 1e6))
    print("| heap the two returned lists keep | %.1f MB | %.1f MB | %.3fx | | |" % (
        lib["retained_bytes"] / 1e6, floor["retained_bytes"] / 1e6,
        lib["retained_bytes"] / floor["retained_bytes"]))
    r = lib["peak_bytes"] / floor["peak_bytes"]
    print("| peak of the read (growth of the max RSS) | %.1f MB (%.2fx the lists) |"
          " %.1f MB (%.2fx) | %.3fx | ≤ %.2fx | %s |" % (
              lib["peak_bytes"] / 1e6, lib["peak_bytes"] / lib["retained_bytes"],
              floor["peak_bytes"] / 1e6, floor["peak_bytes"] / floor["retained_bytes"], r,
              MEMORY_GOAL, verdict(r <= MEMORY_GOAL)))
    lib, floor = memory["library_tuned"], memory["floor_tuned"]
    print("| peak with `GLIBC_TUNABLES=%s` | %.1f MB (%.2fx the lists) | %.1f MB (%.2fx) |"
          " %.3fx | | |" % (TUNABLES, lib["peak_bytes"] / 1e6,
                            lib["peak_bytes"] / lib["retained_bytes"], floor["peak_bytes"] / 1e6,
                            floor["peak_bytes"] / floor["retained_bytes"],
                            lib["peak_bytes"] / floor["peak_bytes"]))


# What check may hold, whatever the number of problems: a window of them and its buffers.
CHECK_MEMORY_GOAL = 16e6


def print_check(check):
    print("| check on bad lines | problems | time | peak (growth of the max RSS) | per problem"
          " | goal | met |")
    print("|---|---|---|---|---|---|---|")
    for run in check:
        peak = run["peak_growth_bytes"]
        print("| %d lines without a tab | %d | %.2f s | %.1f MB | %.1f bytes | ≤ %.0f MB | %s |" % (
            run["lines"], run["problems"], run["seconds"], peak / 1e6,
            peak / max(run["problems"], 1), CHECK_MEMORY_GOAL / 1e6,
            verdict(peak <= CHECK_MEMORY_GOAL and run["problems"] == run["lines"])))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--cpu", type=int, help="core to pin to (default: the last allowed)")
    parser.add_argument("--instructions", action="store_true",
                        help="also count the instructions of the readers, the writer, the"
                             " lookups and the loads with valgrind (slow, but the same under"
                             " any load)")
    parser.add_argument("--no-paths", action="store_true",
                        help="leave out the CheckAndChangeDirDel cases")
    parser.add_argument("--keep-data", action="store_true",
                        help="leave the generated inputs in place")
    args = parser.parse_args()
    binary = os.path.join(args.bin_dir, "qorvri_bench")

    pinned = pin(args.cpu)
    load_start = load_average()
    data_dir = tempfile.mkdtemp(prefix="qorvri-bench-")
    try:
        say("writing the inputs into " + data_dir)
        run([os.path.join(args.bin_dir, "qorvri_bench_inputs"), data_dir])

        # Rounds of every case, every floor, the load probes and Python, one process each,
        # so that each case's runs are spread over the same stretch of time as its floor's
        # and a change of the load moves both; a ratio is the median of the ratios within
        # each round.
        t = Rounds()
        names = bench_cases(args.no_paths)
        for round_number in range(args.repetitions):
            say("round %d of %d" % (round_number + 1, args.repetitions))
            one_round(t, binary, args.bin_dir, data_dir, names)

        say("peak memory of reading the attributes file")
        memory_probe = os.path.join(args.bin_dir, "qorvri_bench_memory")
        attributes = os.path.join(data_dir, "attributes.txt")
        memory = {}
        for side in ("library", "floor"):
            memory[side] = run_json([memory_probe, side, attributes])
            memory[side + "_tuned"] = run_json(
                [memory_probe, side, attributes], env=dict(os.environ, GLIBC_TUNABLES=TUNABLES))
            if memory[side]["status"] != 0 or memory[side + "_tuned"]["status"] != 0:
                raise Failed("the memory probe did not read the file (%s)" % side)

        say("peak memory and time of check on 1M and 8M bad lines")
        check = []
        for lines in (1000000, 8000000):
            check.append(run_json([os.path.join(args.bin_dir, "qorvri_bench_check"), str(lines),
                                   os.path.join(data_dir, "bad-lines.txt")]))
            if check[-1]["problems"] != lines:
                raise Failed("check did not hand on every problem of %d bad lines" % lines)

        counts = count_instructions(binary, args.bin_dir, data_dir) if args.instructions else {}
    except Failed as failure:
        say(str(failure))
        return 1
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
    print_readers(t, counts)
    print()
    print_lookups(t, counts)
    print()
    print_loads(t, counts)
    print()
    print_memory(memory)
    print()
    print_check(check)
    print()
    print_picture(t)
    return 0


if __name__ == "__main__":
    sys.exit(main())
