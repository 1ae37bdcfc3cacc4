#!/usr/bin/env python3
"""Runs every per-item case beside its same-work floor, one side per process, library,
floor, floor and library in every round (qorvri_bench_call: CPU time per call, after a
warm call, setup and the caller's release outside), the reference rows, the table load
probes and the plain Python reader in the same rounds, pinned to one core; then the
memory probes; and prints the tables with the ratios (Markdown, so that they can be
pasted into bench/README.md as they stand). With --instructions it also counts, with
callgrind, the instructions of one call after the warm one for every row.

    report.py --bin-dir build/bench/bin [--repetitions 9] [--cpu N] [--instructions]
              [--jobs N] [--no-paths] [--keep-data]
"""
import argparse
import concurrent.futures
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
LOAD_SIZES = (1000, 10000, 100000, 1000000)  # and 0, the first call's fixed cost
# Distinct names cycled through in a lookup run (kQueriesHot, kQueriesSpread).
QUERY_SETS = ((256, "distinct"), (4096, "spread"))
LONG_PATH_SLASHES = 40000
TUNABLES = "glibc.malloc.mxfast=0:glibc.malloc.tcache_count=0"

ITEM_GOAL = 1.02  # library / same-work floor, instructions per item
TIME_GOAL = 1.00  # library / same-work floor, CPU time per item, within the noise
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


# The per-item rows: (case, unit, items a call, label). Each is timed and counted per
# call with qorvri_bench_call, library beside its same-work floor.
def item_rows():
    rows = [("attributes", "line", "Attributes (GetListOfAttributes), per line"),
            ("axis", "axis", "Axis (GetAxis), per axis"),
            ("writer", "pair", "Writer (CreateExtPropFile), per pair")]
    for distinct, label in QUERY_SETS:
        for keys in TABLE_SIZES:
            rows.append(("lookup/%d/%d" % (keys, distinct), "call",
                         "Lookup, %d keys, %d %s names, per call" % (keys, distinct, label)))
    return rows


# The reference rows: (case, side, what it is). Not floors: they do less than the
# contract, or other work, and no goal is judged on them.
REFERENCES = (
    ("attributes", "ref_a", "attributes: the two host lists built straight from the block,"
     " without the contract's line copies (does less), per line"),
    ("attributes", "ref_b", "attributes: `fread` blocks + `strrchr`, keeps nothing (the C library"
     " alone), per line"),
    ("axis", "ref_a", "axis: the former floor: `inf` read as infinity, `+-5` as -5, no token"
     " limit, no name or locale switch (does less), per axis"),
    ("axis", "ref_b", "axis: `fgets` + `fscanf(\"%31s\")` + `strtod`, keeps nothing (stdio"
     " reference), per axis"),
    ("writer", "ref_a", "writer: the former floor: plain `fopen`, one `writev` a pair, no safety"
     " checks, no lock, no short-write loop (does less), per pair"),
    ("writer", "ref_b", "writer: `fprintf` of `std::string` pairs, each line flushed (the C"
     " library alone), per pair"),
)
LOOKUP_REFERENCE = ("ref_a", "lookup: the same steps on plain `char` strings, no host call")
LOAD_REFERENCE = ("ref_a", "load: the obvious code, `fgets` and `Strip` of every line and"
                  " target whatever their ends")


def load_cases():
    return ["load/%d" % keys for keys in (0,) + LOAD_SIZES]


def path_cases(no_paths):
    if no_paths:
        return []
    return ["Path_%s/%d" % (side, variant) for variant in (0, 1) for side in ("library", "floor")]


class Rounds:
    """Samples of every (case, side), several a round; medians and within-round ratios."""

    def __init__(self):
        self.samples = {}
        self.by_round = {}

    def add(self, name, value, round_number):
        self.samples.setdefault(name, []).append(value)
        self.by_round.setdefault(name, {}).setdefault(round_number, []).append(value)

    def __getitem__(self, name):
        return statistics.median(self.samples[name])

    def __contains__(self, name):
        return name in self.samples

    def round_ratios(self, a, b):
        """a / b within each round (the mean of each side's samples of the round)."""
        ra, rb = self.by_round[a], self.by_round[b]
        return [statistics.mean(ra[r]) / statistics.mean(rb[r]) for r in sorted(ra) if r in rb]

    def ratio(self, a, b):
        return statistics.median(self.round_ratios(a, b))

    def spread(self, a, b):
        """The first and third quartiles of the within-round ratios."""
        ratios = sorted(self.round_ratios(a, b))
        if len(ratios) < 4:
            return ratios[0], ratios[-1]
        q = statistics.quantiles(ratios, n=4)
        return q[0], q[2]

    def per_key(self, side, keys):
        """Median over the samples of (load of keys - median load of none) / keys, in ns."""
        zero = self["load/0:" + side]
        return statistics.median((n - zero) / keys for n in self.samples["load/%d:%s" % (keys, side)])

    def per_key_ratio(self, keys):
        ratios = []
        for r in sorted(self.by_round["load/%d:library" % keys]):
            lib = statistics.mean(self.by_round["load/%d:library" % keys][r]) - \
                statistics.mean(self.by_round["load/0:library"][r])
            floor = statistics.mean(self.by_round["load/%d:floor" % keys][r]) - \
                statistics.mean(self.by_round["load/0:floor"][r])
            ratios.append(lib / floor)
        return statistics.median(ratios)


def picture_cases():
    return ["Picture_%s/%d" % (kind, axes) for axes in PICTURE_AXES for kind in ("read", "draw")]


def call(bin_dir, data_dir, case, side, calls=None):
    command = [os.path.join(bin_dir, "qorvri_bench_call"), case, side, data_dir]
    if calls is not None:
        command.append(str(calls))
    return run_json(command)


def one_round(t, bin_dir, data_dir, no_paths, round_number):
    def abba(case):
        # Library, floor, floor, library: a drift of the load within the round moves
        # both sides alike.
        for side in ("library", "floor", "floor", "library"):
            t.add(case + ":" + side, call(bin_dir, data_dir, case, side)["cpu_ns_per_item"],
                  round_number)

    for case, _, _ in item_rows():
        abba(case)
    for case in load_cases():
        abba(case)
    for case, side, _ in REFERENCES:
        t.add(case + ":" + side, call(bin_dir, data_dir, case, side)["cpu_ns_per_item"],
              round_number)
    for case, _, _ in item_rows():
        if case.startswith("lookup/"):
            t.add(case + ":" + LOOKUP_REFERENCE[0],
                  call(bin_dir, data_dir, case, LOOKUP_REFERENCE[0])["cpu_ns_per_item"],
                  round_number)
    for case in load_cases():
        t.add(case + ":" + LOAD_REFERENCE[0],
              call(bin_dir, data_dir, case, LOAD_REFERENCE[0])["cpu_ns_per_item"], round_number)
    binary = os.path.join(bin_dir, "qorvri_bench")
    for name in path_cases(no_paths):
        t.add(name, run_case(binary, data_dir, name), round_number)
    picture = os.path.join(bin_dir, "qorvri_bench_picture")
    for name in picture_cases():
        t.add(name, run_case(picture, data_dir, name), round_number)
    for kind, file in (("Attributes", "attributes.txt"), ("Axis", "axis.txt")):
        result = run_json([sys.executable, os.path.join(HERE, "plain_reader.py"), kind.lower(),
                           os.path.join(data_dir, file), "--repeat", "1"])
        t.add("Python_" + kind, result["seconds"] * 1e9 / result["records"], round_number)


def count_instructions(bin_dir, data_dir, jobs):
    """Callgrind's count of one call after the warm one, per item, for every side."""
    work = []
    for case, _, _ in item_rows():
        work += [(case, "library"), (case, "floor")]
        if case.startswith("lookup/"):
            work.append((case, LOOKUP_REFERENCE[0]))
    for case in load_cases():
        work += [(case, "library"), (case, "floor"), (case, LOAD_REFERENCE[0])]
    work += [(case, side) for case, side, _ in REFERENCES]
    probe = os.path.join(bin_dir, "qorvri_bench_call")

    def one(item):
        case, side = item
        total = callgrind([probe, case, side, data_dir, "1"], toggle="qorvri_bench_counted_*")
        items = 100000 if case.startswith("lookup/") else 1
        items = {"attributes": 1000000, "axis": 100000, "writer": 100000}.get(case, items)
        say("instructions: %s, %s: %d" % (case, side, total))
        return "%s:%s" % (case, side), total / items

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return dict(pool.map(one, work))


def time_verdict(ok, counts):
    """The time verdict of a row: the goal's own when no instructions were counted; beside
    the instruction count's, which judges the goal, a verdict for information only."""
    if not counts:
        return verdict(ok)
    return "in time: yes" if ok else "in time: no"


def fmt_ratio_spread(t, a, b):
    low, high = t.spread(a, b)
    return "%.3fx (%.3f-%.3f)" % (t.ratio(a, b), low, high)


def print_items(t, counts):
    print("| per-item row | instructions: library | same-work floor | library/floor | goal"
          " | met | CPU time: library | same-work floor | library/floor (quartiles of the"
          " rounds) | goal | met, within the noise%s |" % (
              " (judged on the instructions)" if counts else ""))
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for case, _, label in item_rows():
        lib, floor = case + ":library", case + ":floor"
        row = "| %s |" % label
        if counts:
            il, ifl = counts[lib], counts[floor]
            row += " %.1f | %.1f | %.3fx | ≤ %.2fx | %s |" % (
                il, ifl, il / ifl, ITEM_GOAL, verdict(il <= ITEM_GOAL * ifl))
        else:
            row += " | | | | |"
        low, _ = t.spread(lib, floor)
        row += " %s | %s | %s | ≤ %.2fx | %s |" % (
            fmt_time(t[lib]), fmt_time(t[floor]), fmt_ratio_spread(t, lib, floor), TIME_GOAL,
            time_verdict(low <= TIME_GOAL, counts))
        print(row)
    # The load: a key's cost, the first call's fixed cost (the empty table) taken off.
    for keys in LOAD_SIZES:
        row = "| Table load, correspondence-%d.txt, per key |" % keys
        if counts:
            il = (counts["load/%d:library" % keys] - counts["load/0:library"]) / keys
            ifl = (counts["load/%d:floor" % keys] - counts["load/0:floor"]) / keys
            row += " %.1f | %.1f | %.3fx | ≤ %.2fx | %s |" % (il, ifl, il / ifl, ITEM_GOAL,
                                                            verdict(il <= ITEM_GOAL * ifl))
        else:
            row += " | | | | |"
        r = t.per_key_ratio(keys)
        row += " %s | %s | %.3fx | ≤ %.2fx | %s |" % (
            fmt_time(t.per_key("library", keys)), fmt_time(t.per_key("floor", keys)), r,
            TIME_GOAL, time_verdict(r <= TIME_GOAL, counts))
        print(row)
    row = "| Table load, first call's fixed cost (empty file), not per item |"
    if counts:
        row += " %.0f | %.0f | %.3fx | | |" % (counts["load/0:library"], counts["load/0:floor"],
                                               counts["load/0:library"] / counts["load/0:floor"])
    else:
        row += " | | | | |"
    row += " %s | %s | %s | | |" % (fmt_time(t["load/0:library"]), fmt_time(t["load/0:floor"]),
                                    fmt_ratio_spread(t, "load/0:library", "load/0:floor"))
    print(row)


def print_references(t, counts):
    print("| reference row (not a floor): what it is | instructions | CPU time |"
          " library/it, instructions | library/it, time |")
    print("|---|---|---|---|---|")

    def row(label, name, lib, time_value=None, count=None, lib_count=None, lib_time=None):
        text = "| %s |" % label
        text += " %.1f |" % count if count is not None else " |"
        text += " %s |" % fmt_time(time_value)
        text += " %.3fx |" % (lib_count / count) if count else " |"
        text += " %.3fx |" % (lib_time / time_value)
        print(text)

    for case, side, label in REFERENCES:
        name = case + ":" + side
        row(label, name, case, t[name], counts.get(name) if counts else None,
            counts.get(case + ":library") if counts else None, t[case + ":library"])
    for case, _, label in item_rows():
        if not case.startswith("lookup/"):
            continue
        name = case + ":" + LOOKUP_REFERENCE[0]
        row("%s (%s)" % (LOOKUP_REFERENCE[1], label), name, case, t[name],
            counts.get(name) if counts else None, counts.get(case + ":library") if counts else None,
            t[case + ":library"])
    for keys in LOAD_SIZES:
        name = "load/%d:%s" % (keys, LOAD_REFERENCE[0])
        zero = "load/0:%s" % LOAD_REFERENCE[0]
        per_key = (t[name] - t[zero]) / keys
        lib_per_key = t.per_key("library", keys)
        count = lib_count = None
        if counts:
            count = (counts[name] - counts[zero]) / keys
            lib_count = (counts["load/%d:library" % keys] - counts["load/0:library"]) / keys
        row("%s, correspondence-%d.txt, per key" % (LOAD_REFERENCE[1], keys), name, None,
            per_key, count, lib_count, lib_per_key)


def print_python_and_paths(t):
    print("| peer: what it is | time | it/library |")
    print("|---|---|---|")
    for kind, case, unit in (("Attributes", "attributes", "line"), ("Axis", "axis", "axis")):
        print("| plain Python 3 (`plain_reader.py`), %s, per %s (wall time) | %s | %.2fx |" % (
            kind.lower(), unit, fmt_time(t["Python_" + kind]),
            t["Python_" + kind] / t[case + ":library"]))
    if "Path_library/0" in t:
        print()
        print("| `CheckAndChangeDirDel`, %d slashes, per path (Google Benchmark, wall time) |"
              " library | floor: one pass over the narrow form, assigned back once |"
              " library/floor |" % LONG_PATH_SLASHES)
        print("|---|---|---|---|")
        for variant, label in ((0, "ASCII"), (1, "not ASCII")):
            lib, floor = "Path_library/%d" % variant, "Path_floor/%d" % variant
            print("| %s | %s | %s | %.2fx |" % (label, fmt_time(t[lib]), fmt_time(t[floor]),
                                               t.ratio(lib, floor)))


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


def print_page(bin_dir):
    """The interactive axis page (qorvri axis --html) in chromium: load, turn, heap."""
    print("| axis page (qorvri axis --html) in chromium | frames in the page | page size"
          " | load to first frame | frame time of a turn, median | 95th percentile"
          " | script heap |")
    print("|---|---|---|---|---|---|---|")
    node = shutil.which("node")
    if node is None:
        print("| not measured: no node on PATH (.ci/install-deps browser) | | | | | | |")
        return
    pages = tempfile.mkdtemp(prefix="qorvri-page-")
    try:
        run([os.path.join(bin_dir, "qorvri_bench_page"), pages])
        done = subprocess.run([node, os.path.join(HERE, "axis_page_bench.mjs"), pages],
                              capture_output=True, text=True)
        rows = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
        if done.returncode != 0 or not rows or "skipped" in rows[0]:
            reason = rows[0].get("skipped") if rows else done.stderr.strip()[-200:]
            print("| not measured: %s | | | | | | |" % reason)
            return
        for r in rows:
            print("| %d frames | %d | %.1f MB | %d ms | %.1f ms | %.1f ms | %.1f MB |" % (
                r["frames"], r["shown"], r["bytes"] / 1e6, r["load_ms"], r["turn_ms"],
                r["turn_p95_ms"], r["heap_bytes"] / 1e6))
    finally:
        shutil.rmtree(pages, ignore_errors=True)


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
    parser.add_argument("--repetitions", type=int, default=9,
                        help="rounds (at least 9 for a published table)")
    parser.add_argument("--cpu", type=int, help="core to pin to (default: the last allowed)")
    parser.add_argument("--instructions", action="store_true",
                        help="also count the instructions of every row with valgrind (slow,"
                             " but the same under any load)")
    parser.add_argument("--jobs", type=int, default=4,
                        help="callgrind runs at once (their counts do not depend on it)")
    parser.add_argument("--no-paths", action="store_true",
                        help="leave out the CheckAndChangeDirDel cases")
    parser.add_argument("--keep-data", action="store_true",
                        help="leave the generated inputs in place")
    args = parser.parse_args()

    pinned = pin(args.cpu)
    load_start = load_average()
    data_dir = tempfile.mkdtemp(prefix="qorvri-bench-")
    try:
        say("writing the inputs into " + data_dir)
        run([os.path.join(args.bin_dir, "qorvri_bench_inputs"), data_dir])

        # Rounds of every case, its floor (library, floor, floor, library), its reference
        # rows, the load probes and Python, one process each, so that each case's runs are
        # spread over the same stretch of time as its floor's.
        t = Rounds()
        for round_number in range(args.repetitions):
            say("round %d of %d" % (round_number + 1, args.repetitions))
            one_round(t, args.bin_dir, data_dir, args.no_paths, round_number)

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

        load_middle = load_average()
        counts = count_instructions(args.bin_dir, data_dir, args.jobs) if args.instructions else {}
    except Failed as failure:
        say(str(failure))
        return 1
    finally:
        if args.keep_data:
            say("inputs kept in " + data_dir)
        else:
            shutil.rmtree(data_dir, ignore_errors=True)
    load_end = load_average()

    print("Machine: %s; %s; one process per side, case and round; %d rounds, each"
          " library-floor-floor-library; CPU time of the process (CLOCK_PROCESS_CPUTIME_ID)"
          " around each call; medians." % (machine(), pinned, args.repetitions))
    print("Load average (1, 5, 15 min): %s at the start, %s after the timed rounds, %s at the"
          " end." % (load_start, load_middle, load_end))
    print()
    print_items(t, counts)
    print()
    print_references(t, counts)
    print()
    print_python_and_paths(t)
    print()
    print_memory(memory)
    print()
    print_check(check)
    print()
    print_picture(t)
    print()
    print_page(args.bin_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
