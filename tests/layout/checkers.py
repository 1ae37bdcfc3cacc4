#!/usr/bin/env python3
"""The project's own checkers, each given what it must not call clean: the include
check of the layout tests (CheckIncludes.cmake), the compiler-guard check of the lint
(.ci/check-compiler-guards), the fuzz driver (fuzz/run-fuzzers), the wrapper that
runs the Windows tests under Wine (cmake/wine-run.sh.in) and the goal verdicts of the
benchmark report (bench/report.py). Every case runs in a scratch folder of its own
under TMPDIR.

  checkers.py SOURCE_ROOT CMAKE            the cases that run as any user
  checkers.py SOURCE_ROOT CMAKE unlistable a folder the guard check cannot list; as
                                           root, run as nobody (exit 77 where that
                                           cannot be done: the case is skipped)

Exit status: 0 every case gives the status and the text it must; 1 one does not.
"""
import contextlib
import io
import os
import shutil
import stat
import subprocess
import sys
import tempfile

SKIPPED = 77
GUARDED = "#if defined(__GNUC__)\nint f() { return __builtin_popcount(3); }\n#endif\n"
UNGUARDED = "int f() { return __builtin_popcount(3); }\n"
STATS = "stat::number_of_executed_units: 42\n"


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    os.chmod(path, mode)


def run(command, cwd, user=None):
    if user:
        command = ["runuser", "-u", user, "--"] + command
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def expect(name, got, status, text):
    rc, out = got
    if rc == status and text in out:
        print("ok      %s" % name)
        return 0
    print("FAILED  %s: exit %d, not %d, or no %r in:\n    %s"
          % (name, rc, status, text, out.replace("\n", "\n    ")))
    return 1


def include_cases(root, cmake, work):
    def check(sources, private):
        return [cmake, "-DROOT=" + work, "-DPRIVATE=" + private, "-DSOURCES=" + sources,
                "-DWHAT=sources|private headers", "-P",
                os.path.join(root, "tests", "layout", "CheckIncludes.cmake")]

    write(os.path.join(work, "private", "Hidden.h"), "#pragma once\n")
    write(os.path.join(work, "clean", "a.cpp"), "#include <vector>\n")
    write(os.path.join(work, "leaky", "b.cpp"), "#include \"Hidden.h\"\n")
    os.makedirs(os.path.join(work, "empty"))
    failures = 0
    failures += expect("includes: a clean folder passes",
                       run(check("clean", "private"), work), 0, "1 sources, none")
    failures += expect("includes: a planted include is named",
                       run(check("leaky", "private"), work), 1, "#include \"Hidden.h\"")
    failures += expect("includes: a folder without sources is no pass",
                       run(check("empty", "private"), work), 1,
                       "nothing checked: no sources in empty")
    failures += expect("includes: no private header to look for is no pass",
                       run(check("clean", "empty"), work), 1,
                       "nothing checked: no private headers in empty")
    return failures


def guard_cases(root, work):
    checker = [sys.executable, os.path.join(root, ".ci", "check-compiler-guards")]
    write(os.path.join(work, "guarded", "sub", "a.h"), GUARDED)
    write(os.path.join(work, "unguarded", "sub", "a.cpp"), UNGUARDED)
    os.makedirs(os.path.join(work, "empty", "sub"))
    failures = 0
    failures += expect("guards: a guarded built-in passes",
                       run(checker + ["guarded"], work), 0, "")
    failures += expect("guards: an unguarded built-in is named",
                       run(checker + ["unguarded"], work), 1, "unguarded/sub/a.cpp:1:")
    failures += expect("guards: a folder without sources is no pass",
                       run(checker + ["empty"], work), 2, "nothing checked")
    return failures


def fuzz_cases(root, work):
    """run-fuzzers over a build folder whose target is a stand-in script."""
    def build(name, body):
        folder = os.path.join(work, name)
        write(os.path.join(folder, "bin", "fuzz_names"), "#!/bin/sh\n" + body, 0o755)
        return [os.path.join(root, "fuzz", "run-fuzzers"), "-t", "1", "-j", "1", "-b", folder,
                "fuzz_names"]

    failures = 0
    failures += expect("fuzz: a run with libFuzzer's statistics passes",
                       run(build("fuzzed", "printf '%s'\n" % STATS), work), 0,
                       "ok      fuzz_names (42 inputs)")
    failures += expect("fuzz: a program that only replays the corpus did not fuzz",
                       run(build("replayed", "echo 'replayed 11 inputs'\n"), work), 1,
                       "FAILED  fuzz_names: not fuzzed")
    unbounded = build("unbounded", "printf '%s'\n" % STATS)
    unbounded[unbounded.index("-t") + 1] = "0"  # libFuzzer's "no limit"
    failures += expect("fuzz: no time limit is no bounded run", run(unbounded, work), 2,
                       "not '0'")
    failures += expect("fuzz: a target that fails fails the run",
                       run(build("crashed", "printf '%s'\nexit 1\n" % STATS), work), 1,
                       "fuzzing failed: fuzz_names")
    return failures


def wine_run_cases(root, work):
    """The Windows tests' wrapper, made from its template with a stand-in for Wine that
    fails to make the prefix (wineboot) and runs any program: a failed prefix must not
    be marked ready, nor the program run in it."""
    wine = os.path.join(work, "wine")
    write(wine, '#!/bin/sh\n[ "$1" = wineboot.exe ] && [ -n "$WINEBOOT_FAILS" ] && exit 1\n'
          'exit 0\n', 0o755)
    with open(os.path.join(root, "cmake", "wine-run.sh.in"), encoding="utf-8") as f:
        script = f.read()
    prefix = os.path.join(work, "wineprefix")
    for name, value in (("QORVRI_WINEPREFIX", prefix), ("QORVRI_WINE", wine),
                        ("QORVRI_FLOCK", shutil.which("flock") or ""),
                        ("QORVRI_WINESERVER_RUN", ""), ("PROJECT_BINARY_DIR", work)):
        script = script.replace("@%s@" % name, value)
    wine_run = os.path.join(work, "wine-run")
    write(wine_run, script, 0o755)
    ready = os.path.join(prefix, ".qorvri-ready")

    def runs(fails):
        env = dict(os.environ, WINEBOOT_FAILS="1" if fails else "")
        done = subprocess.run([wine_run, "program.exe"], cwd=work, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        marked = "marked ready" if os.path.exists(ready) else "not marked ready"
        return done.returncode, done.stdout.decode("utf-8", "replace") + marked

    failures = 0
    failures += expect("wine-run: a prefix that could not be made fails the run",
                       runs(True), 1, "could not be made\nnot marked ready")
    failures += expect("wine-run: the next run makes the prefix afresh",
                       runs(False), 0, "marked ready")
    return failures


def report_cases(root, work):
    """The benchmark report's verdicts beside ratios printed finely enough to agree: a
    library 2.1% over its floor in instructions, or 0.4% over it in time in every round,
    misses its goal, and the table says so."""
    sys.dont_write_bytecode = True  # nothing written into the source tree
    sys.path.insert(0, os.path.join(root, "bench"))
    import report  # pylint: disable=import-outside-toplevel
    t = report.Rounds()
    counts = {}
    cases = [case for case, _, _ in report.item_rows()] + report.load_cases()
    for case in cases:
        for side, ns, count in (("library", 100.0, 1000.0), ("floor", 100.0, 1000.0)):
            if case == "attributes":
                ns, count = (100.4, 1021.0) if side == "library" else (100.0, 1000.0)
            if case.startswith("load/"):
                keys = int(case.split("/")[1])
                ns = count = 100.0 + keys
            counts[case + ":" + side] = count
            for round_number in range(4):
                t.add(case + ":" + side, ns, round_number)
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        report.print_items(t, counts)
    table = (0, out.getvalue())
    failures = 0
    failures += expect("report: a missed instruction goal shows a ratio over it", table, 0,
                       "| 1.021x | ≤ 1.02x | **no** |")
    failures += expect("report: beside the instructions, time is said, not judged", table,
                       0, "| 1.004x (1.004-1.004) | ≤ 1.00x | in time: no |")
    failures += expect("report: an equal row meets both goals", table, 0,
                       "| 1.000x | ≤ 1.02x | yes |")
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        report.print_items(t, {})
    failures += expect("report: without instructions a time ratio over 1.00x in every round"
                       " misses its goal", (0, out.getvalue()), 0,
                       "| 1.004x (1.004-1.004) | ≤ 1.00x | **no** |")
    return failures


def unlistable_case(root, work):
    """A sub-folder the check cannot list: an error, not a folder without sources."""
    user, python = None, sys.executable
    if os.geteuid() == 0:
        if not shutil.which("runuser"):
            print("SKIPPED: root lists every folder, and there is no runuser to be nobody")
            return SKIPPED
        user = "nobody"
        # nobody reaches the scratch folder and Python only through folders it may enter.
        if run(["test", "-x", work], work, user)[0] != 0:
            print("SKIPPED: root lists every folder, and nobody cannot enter %s" % work)
            return SKIPPED
        python = next((p for p in (sys.executable, "/usr/bin/python3")
                       if run(["test", "-x", p], work, user)[0] == 0), None)
        if not python:
            print("SKIPPED: root lists every folder, and nobody can run no python3")
            return SKIPPED
    checker = os.path.join(work, "check-compiler-guards")
    shutil.copy(os.path.join(root, ".ci", "check-compiler-guards"), checker)
    os.chmod(checker, 0o755)
    write(os.path.join(work, "src", "a.h"), GUARDED)
    write(os.path.join(work, "src", "closed", "b.cpp"), UNGUARDED)
    os.chmod(os.path.join(work, "src", "closed"), 0)
    try:
        return expect("guards: a folder that cannot be listed is an error",
                      run([python, checker, "src"], work, user), 2,
                      "Permission denied")
    finally:
        os.chmod(os.path.join(work, "src", "closed"), stat.S_IRWXU)


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["unlistable"]):
        print(__doc__, file=sys.stderr)
        return 1
    root, cmake = os.path.abspath(sys.argv[1]), sys.argv[2]
    work = tempfile.mkdtemp(prefix="qorvri-test-checkers-")
    try:
        os.chmod(work, 0o755)
        if sys.argv[3:]:
            return unlistable_case(root, work)
        failures = 0
        for name, cases in (("includes", lambda w: include_cases(root, cmake, w)),
                            ("guards", lambda w: guard_cases(root, w)),
                            ("fuzz", lambda w: fuzz_cases(root, w)),
                            ("wine-run", lambda w: wine_run_cases(root, w)),
                            ("report", lambda w: report_cases(root, w))):
            folder = os.path.join(work, name)
            os.makedirs(folder)
            failures += cases(folder)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
