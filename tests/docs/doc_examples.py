#!/usr/bin/env python3
"""Runs the shell examples of a Markdown page as cram tests, so that what the page shows
is what the tool does.

An example is a fenced block whose info string is `console`:

    ```console
    $ qorvri check samples/bad-axis-short.txt
    samples/bad-axis-short.txt:12:1: error: the end of the file after 11 ...
    checked 1 file: 1 with an error, 0 warnings
    [1]
    ```

Each line of the block becomes a line of a cram test as it stands: `$ ` starts a
command, `> ` continues it, every other line is the output expected (`[N]` the exit
status when it is not 0; `(re)` and `(glob)` at the end of a line where a path or a
number varies). An empty line right before a `$ ` line only separates two commands. The
blocks of one page run in order in one shell, in a fresh folder that holds a copy of
the samples as `samples/` and a `build/` in which `build/default` is the build folder
(--build), as a source folder has after the first command, with `qorvri` on the PATH
and none of the settings of the stand-in host or the library set.

A block right after the line `<!-- cram: windows -->` shows the Windows build run
through Wine: it runs only with --windows BUILD, where `build/mingw` is that build
folder, a copy of the source's CMakePresets.json (--presets) is there too, HOME is the
test's own folder (so Wine's own prefix, ~/.wine, is one of its own, made before the
first block), and the output's CR LF line ends are read as line ends.

usage: doc_examples.py --cram CRAM3 --tool-dir DIR --samples DIR [--build BUILD]
                       [--windows BUILD --presets CMakePresets.json] [--keep DIR] PAGE.md
Exit status: 0 every example gives what the page shows; 1 one does not, or the page
cannot be read or has no example; 77 cram is not installed (the test is skipped).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
# Every variable the stand-in host or the library reads: an example gets none of the
# caller's.
SETTINGS = ["QORHOST_TEMP_DIRECTORY", "QORHOST_SUPPORT_DLNAME", "QORHOST_LOCK_PART",
            "QORHOST_TRANSLATOR_MODE", "QORHOST_DLNAMES", "QORHOST_TRACE", "QORHOST_STORAGE",
            "TALVEXATTRIBUTECORRESPONDENCE", "QORTemp"]
FENCE = re.compile(r"^(\s*)(```+|~~~+)\s*(\S*)")
WINDOWS_MARK = "<!-- cram: windows -->"
WINE = "/usr/lib/wine/wine64"
# cram's shell for the Windows blocks: a Windows program ends its lines with CR LF.
WINDOWS_SHELL = """#!/bin/sh
/bin/sh "$@" 2>&1 | sed 's/\\r$//'
"""


def examples(page_lines, windows=False):
    """The console blocks of a page, those for Windows or the others: (line number of the
    fence, lines of the block)."""
    blocks = []
    i = 0
    while i < len(page_lines):
        m = FENCE.match(page_lines[i])
        if not m:
            i += 1
            continue
        indent, fence, info = m.group(1), m.group(2), m.group(3)
        start = i + 1
        i += 1
        body = []
        while i < len(page_lines) and not page_lines[i].strip().startswith(fence):
            body.append(page_lines[i][len(indent):] if page_lines[i].startswith(indent)
                        else page_lines[i].lstrip())
            i += 1
        if i == len(page_lines):
            raise ValueError("line %d: a code block that never ends" % start)
        for_windows = start >= 2 and page_lines[start - 2].strip() == WINDOWS_MARK
        i += 1
        if info == "console":
            if for_windows == windows:
                blocks.append((start, body))
        elif any(line.startswith("$ ") for line in body):
            raise ValueError("line %d: a block with \"$ \" lines that is not marked console "
                             "(so it would not be run)" % start)
    return blocks


def cram_test(page_name, blocks, windows=False):
    """The text of the cram test of a page's blocks."""
    out = ["The examples of %s, run where a copy of the samples is samples/." % page_name,
           "", '  $ cp -R "$QORVRI_DOC_SAMPLES" samples && chmod -R u+w samples && mkdir build',
           '  $ [ -z "$QORVRI_DOC_BUILD" ] || ln -s "$QORVRI_DOC_BUILD" build/default', ""]
    if windows:
        out += ["The Windows build is build/mingw, and Wine's own prefix is made afresh.", "",
                '  $ ln -s "$QORVRI_DOC_WINDOWS_BUILD" build/mingw && cp "$QORVRI_DOC_PRESETS" .',
                "  $ WINEDEBUG=-all %s wineboot.exe -i >/dev/null 2>&1 && test -d \"$HOME/.wine\""
                % WINE, ""]
    for start, body in blocks:
        if not body or not body[0].startswith("$ "):
            raise ValueError("%s:%d: a console block must begin with a \"$ \" line"
                             % (page_name, start))
        out.append("%s, the block after line %d:" % (page_name, start))
        out.append("")
        for n, line in enumerate(body):
            if line == "" and n + 1 < len(body) and body[n + 1].startswith("$ "):
                continue
            out.append("  " + line if line else "  ")
        out.append("")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cram", default="", help="the cram3 command; empty when absent")
    parser.add_argument("--tool-dir", required=True, help="the folder that holds qorvri")
    parser.add_argument("--samples", required=True, help="the samples folder")
    parser.add_argument("--build", help="the native build folder, as build/default")
    parser.add_argument("--windows", help="run the Windows blocks, on this build folder")
    parser.add_argument("--presets", help="with --windows: the source's CMakePresets.json")
    parser.add_argument("--keep", help="write the cram test into this folder and keep it")
    parser.add_argument("page")
    args = parser.parse_args()

    page_name = os.path.basename(args.page)
    try:
        with open(args.page, encoding="utf-8") as f:
            page_lines = f.read().splitlines()
        windows = args.windows is not None
        blocks = examples(page_lines, windows)
        if not blocks:
            raise ValueError("no console example %sto run" % ("for Windows " if windows else ""))
        test_text = cram_test(page_name, blocks, windows)
    except (OSError, UnicodeDecodeError, ValueError) as e:
        print("doc_examples: %s: %s" % (args.page, e), file=sys.stderr)
        return 1
    if not args.cram:
        print("doc_examples: cram3 is not installed (Debian package python3-cram): the "
              "examples of %s are not run" % page_name)
        return SKIPPED

    work = args.keep or tempfile.mkdtemp(prefix="qorvri-doc-")
    try:
        os.makedirs(work, exist_ok=True)
        name = os.path.splitext(page_name)[0] + ".t"
        test = os.path.join(work, name)
        with open(test, "w", encoding="utf-8") as f:
            f.write(test_text)
        env = {k: v for k, v in os.environ.items() if k not in SETTINGS}
        env["PATH"] = os.path.abspath(args.tool_dir) + os.pathsep + env.get("PATH", "")
        env["QORVRI_DOC_SAMPLES"] = os.path.abspath(args.samples)
        env["QORVRI_DOC_BUILD"] = os.path.abspath(args.build) if args.build else ""
        # Cram runs the test in a folder of its own under TMPDIR.
        env["TMPDIR"] = work
        shell = "/bin/sh"
        if windows:
            env["QORVRI_DOC_WINDOWS_BUILD"] = os.path.abspath(args.windows)
            env["QORVRI_DOC_PRESETS"] = os.path.abspath(args.presets or "CMakePresets.json")
            env["HOME"] = work
            for variable in ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES"):
                env.pop(variable, None)
            shell = os.path.join(work, "windows-shell")
            with open(shell, "w", encoding="utf-8") as f:
                f.write(WINDOWS_SHELL)
            os.chmod(shell, 0o755)
        command = [args.cram, "--verbose", "--shell=" + shell]
        if args.keep:
            command.append("--keep-tmpdir")
        done = subprocess.run(command + [test], env=env, cwd=work)
        if windows:
            # Wine's server for the test's own prefix ends with it.
            subprocess.run([os.path.join(os.path.dirname(WINE), "wineserver"), "-k"],
                           env=dict(env, WINEPREFIX=os.path.join(work, ".wine")),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if done.returncode != 0:
            print("doc_examples: %s: an example does not give what the page shows (the "
                  "diff above: - the page, + the tool)" % page_name)
            return 1
        return 0
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
