#!/usr/bin/env python3
"""Every row of the mistake and warning tables of docs/formats.md, checked against the
tool: the file the row names must give exactly the row's status, and `qorvri check`
must print exactly the row's line for it.

A mistake table is one whose header is `| Mistake | Status | What `qorvri check` says
| File |`; a warning table's is `| Token | The library stores | Warning | File |`, and
its files must give status 0 (a warning is no error). The cells:

  Status   one number: what the library's reader returns for the file (JSON
           files[0].status of `qorvri --json check`);
  says     (Warning) in backticks, the line `check` prints after the file's path and a colon
           (`3:1: error: a line of the block without a tab`, or `error: cannot open:
           ...` when the problem is the file's as a whole);
  File     in backticks, the file under samples/, after the options `check` needs for
           it (`--kind attributes samples/x.txt`); a name that is not there stands for a
           file that does not exist, and the cell must say so with "no such file".

usage: mistake_tables.py QORVRI SOURCE_ROOT
Exit status: 0 every row holds; 1 a row does not, or the page has no mistake table.
"""
import json
import os
import re
import subprocess
import sys

SETTINGS = ["QORHOST_TEMP_DIRECTORY", "QORHOST_SUPPORT_DLNAME", "QORHOST_LOCK_PART",
            "QORHOST_TRANSLATOR_MODE", "QORHOST_DLNAMES", "QORHOST_TRACE", "QORHOST_STORAGE",
            "TALVEXATTRIBUTECORRESPONDENCE", "QORTemp"]
MISTAKES = re.compile(r"^\|\s*Mistake\s*\|\s*Status\s*\|\s*What `qorvri check` says\s*\|"
                      r"\s*File\s*\|\s*$")
WARNINGS = re.compile(r"^\|\s*Token\s*\|\s*The library stores\s*\|\s*Warning\s*\|"
                      r"\s*File\s*\|\s*$")
CODE = re.compile(r"`([^`]+)`")


def cells(line):
    """The cells of a table row; a `|` inside backticks belongs to its cell."""
    out, cell, quoted = [], "", False
    for c in line.strip()[1:]:
        if c == "`":
            quoted = not quoted
        if c == "|" and not quoted:
            out.append(cell.strip())
            cell = ""
        else:
            cell += c
    return out


def rows(page):
    """(line number, [mistake, status, says, file]) of every row of both kinds of table;
    a warning row's status is 0."""
    found = []
    lines = page.splitlines()
    i = 0
    while i < len(lines):
        warning = WARNINGS.match(lines[i])
        if not warning and not MISTAKES.match(lines[i]):
            i += 1
            continue
        i += 2  # the header and its rule
        while i < len(lines) and lines[i].startswith("|"):
            c = cells(lines[i])
            if warning and len(c) == 4:
                c = [c[0], "0", c[2], c[3]]
            found.append((i + 1, c))
            i += 1
    return found


def run(tool, root, args):
    env = {k: v for k, v in os.environ.items() if k not in SETTINGS}
    return subprocess.run([tool] + args, cwd=root, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)


def check_row(tool, root, number, c):
    if len(c) != 4:
        return ["%d: %d cells, not 4" % (number, len(c))]
    mistake, status, says, file_cell = c
    problems = []
    if not re.fullmatch(r"\d+", status):
        problems.append("the status %r is not one number" % status)
    said = CODE.findall(says)
    named = CODE.findall(file_cell)
    if len(said) != 1:
        problems.append("the check column holds %d lines in backticks, not 1" % len(said))
    if len(named) != 1:
        problems.append("the file column names %d files, not 1" % len(named))
    if problems:
        return ["%d: %s: %s" % (number, mistake, p) for p in problems]
    args = named[0].split()
    path = args[-1]
    if not path.startswith("samples/"):
        problems.append("%s is not under samples/" % path)
    elif not os.path.exists(os.path.join(root, path)) and "no such file" not in file_cell:
        problems.append("%s does not exist, and the row does not say so" % path)
    elif os.path.exists(os.path.join(root, path)) and "no such file" in file_cell:
        problems.append("%s exists, but the row says there is no such file" % path)
    if problems:
        return ["%d: %s: %s" % (number, mistake, p) for p in problems]

    text = run(tool, root, ["check"] + args)
    expected = "%s:%s%s" % (path, "" if said[0][0].isdigit() else " ", said[0])
    printed = text.stdout.decode("utf-8", "replace").splitlines()
    if expected not in printed:
        problems.append("check prints no line %r; it printed:\n    %s"
                        % (expected, "\n    ".join(printed)))
    js = run(tool, root, ["--json", "check"] + args)
    try:
        got = json.loads(js.stdout.decode("utf-8"))["files"][0]["status"]
    except (ValueError, KeyError, IndexError, TypeError) as e:
        problems.append("--json check gave no status (%s): %r" % (e, js.stdout[:300]))
    else:
        if str(got) != status:
            problems.append("the status is %s, the row says %s" % (got, status))
    return ["%d: %s (%s): %s" % (number, mistake, path, p) for p in problems]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 1
    tool, root = sys.argv[1], sys.argv[2]
    page_path = os.path.join(root, "docs", "formats.md")
    try:
        with open(page_path, encoding="utf-8") as f:
            page = f.read()
    except (OSError, UnicodeDecodeError) as e:
        print("mistake_tables: cannot read %s: %s" % (page_path, e), file=sys.stderr)
        return 1
    found = rows(page)
    if not found:
        print("mistake_tables: %s has no mistake or warning table with a File column"
              % page_path,
              file=sys.stderr)
        return 1
    failures = []
    for number, c in found:
        failures += check_row(tool, root, number, c)
    for f in failures:
        print("docs/formats.md:" + f)
    print("mistake_tables: %d rows, %d failing" % (len(found), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
